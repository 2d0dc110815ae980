// Every file's job, made before the first file is formatted.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "driver/fmt_config.h"
#include "driver/fmt_file.h"
#include "driver/fmt_options.h"

namespace pralo {

// Each template is read once, and once more for each indent step that .editorconfig sets;
// the tables of its rules are made once with it.
class template_cache {
  public:
    template_cache(const fmt_options& options, file_services& files)
        : options_(options), files_(files) {}
    // The tables of the rules for `config`, or none with the exit status of the error that
    // was shown.
    const rule_tables* tables_for(const file_config& config, int& status);
    // `base` with the template and the line end of `config`, made once for each such pair.
    const run_settings& settings_for(const file_config& config, const run_settings& base);

  private:
    struct loaded_template {
        std::unique_ptr<format_rules> rules;
        std::unique_ptr<rule_tables> tables;
    };
    const fmt_options& options_;
    file_services& files_;
    std::map<std::pair<std::string, style_overrides>, loaded_template> templates_;
    std::map<std::pair<std::string, std::optional<line_end>>, run_settings> settings_;
};

// The range, indent and line tails that the options give every file; on error, the status.
std::optional<int> settings_from(const fmt_options& options, run_settings& settings);

// A file with its job, or the reason it has none.
struct file_plan {
    std::string file;
    std::optional<fmt_job> job;
    std::string error;
};

// Plans every file, so that a template error stops the run with nothing written; on a
// template error, the exit status. Files that formatting in place must leave alone in this
// run get the reason instead of a job.
std::optional<int> plan_files(const fmt_options& options, const run_settings& settings,
                              template_cache& templates, file_services& files,
                              std::vector<file_plan>& plans);

fmt_file_result format_planned(const file_plan& plan, output_sink* direct);

}  // namespace pralo
