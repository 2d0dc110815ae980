// A scratch file on disk: unnamed where the file system allows it, else named only for the
// moment between its creation and its removal.
#pragma once

#include <memory>
#include <string>

#include "files/file_services.h"

namespace pralo {

// The directory of temporary files: $TMPDIR when it is set and not empty, else /tmp.
std::string temporary_directory();

// 0 or the system's reason; with `named_only` always the named way.
int create_scratch_disk_file(const std::string& directory, bool named_only,
                             std::unique_ptr<scratch_file>& file);

}  // namespace pralo
