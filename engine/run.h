// One formatting run: the header block, the source loop, the last line and the summary line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/formatter.h"
#include "engine/output.h"
#include "engine/rule_tables.h"
#include "engine/run_clock.h"
#include "engine/run_console.h"
#include "rules/format_rules.h"
#include "rules/text_reader.h"

namespace pralo {

struct run_settings {
    std::int32_t start_line = 1;
    std::int32_t stop_line = 9999;
    std::int16_t start_indent = 0;
    // false: no header block, no empty first line and no summary line.
    bool header = true;
    formatted_ends ends = formatted_ends::as_built;
    // None: the line ends of the source's first line.
    std::optional<line_end> forced_line_end;
    std::string source_name;
    std::string template_name;
    // The source's modification time as calendar_text() gives it.
    std::string modification_time;
};

enum class run_result { done, interrupted, read_failed, write_failed, no_header_comment };

struct run_report {
    run_result result;
    double elapsed_seconds;
    std::int32_t source_lines;
};

// Formats `source` into `out`. A source_size of 0 (unknown) shows 0 percent throughout.
// Whatever was written before an interruption or a failure is flushed to `out`.
run_report format_source(const format_rules& rules, text_reader& source, std::uint64_t source_size,
                         output_sink& out, const run_settings& settings, run_console& console,
                         run_clock& clock);
// The same with the tables of the rules made already, as for the many files of one run.
run_report format_source(const rule_tables& tables, text_reader& source, std::uint64_t source_size,
                         output_sink& out, const run_settings& settings, run_console& console,
                         run_clock& clock);

}  // namespace pralo
