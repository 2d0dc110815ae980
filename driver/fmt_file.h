// Formatting one file for pralofmt, in each of its modes.
#pragma once

#include <string>
#include <vector>

#include "driver/fmt_options.h"
#include "engine/engine.h"
#include "files/file_services.h"
#include "rules/rules.h"

namespace pralo {

// One file's formatting: each file has a job of its own, since its template may differ.
struct fmt_job {
    const rule_tables& tables;  // of the file's rules
    const fmt_options& options;
    // All but the source's name and time, which are filled in per file; shared by the files
    // of one template and line end, as a run may name many thousands of files.
    const run_settings& settings;
    file_services& files;
    // What the run has to tell besides errors, gathered while it formats.
    mutable std::vector<std::string> notices;

    const format_rules& rules() const { return tables.rules(); }
};

struct fmt_file_result {
    int status = 0;
    std::string output;               // for standard output, when not written there directly
    std::vector<std::string> errors;  // for standard error
};

// Formats `file` ("-": standard input) as the options say. With `direct` set, text for
// standard output is written to `direct` as it is made instead of being kept in the result.
fmt_file_result format_file(const fmt_job& job, const std::string& file, output_sink* direct);

}  // namespace pralo
