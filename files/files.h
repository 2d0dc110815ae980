// Every disk operation of both programs: reading sources, temporary files, the backup name and
// the one safe replacement of a file.
#pragma once

#include "files/backup_name.h"
#include "files/descriptors.h"
#include "files/disk_files.h"
#include "files/file_services.h"
#include "files/file_sink.h"
#include "files/file_status.h"
#include "files/paths.h"
#include "files/replace_file.h"
#include "files/temporary_cleanup.h"
