// The rules subsystem: text scanning, templates and the rule set they build.
#pragma once

#include "rules/delimiter_table.h"
#include "rules/format_rules.h"
#include "rules/message_sink.h"
#include "rules/print_rules.h"
#include "rules/scan.h"
#include "rules/template_file.h"
#include "rules/text_reader.h"
