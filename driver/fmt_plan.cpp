#include "driver/fmt_plan.h"

#include "driver/fmt_messages.h"
#include "driver/in_place_claims.h"
#include "driver/pralofmt.h"
#include "rules/form_numbers.h"

namespace pralo {

namespace {

std::string name_to_configure(const fmt_options& options, const std::string& file) {
    return file == "-" ? options.stdin_filename : file;
}

}  // namespace

const rule_tables* template_cache::tables_for(const file_config& config, int& status) {
    auto key = std::make_pair(config.template_file, config.style);
    if (auto found = templates_.find(key); found != templates_.end()) {
        return found->second.tables.get();
    }
    auto rules = std::make_unique<format_rules>();
    if (auto failure = load_rules(files_, config.template_file, options_, *rules)) {
        status = *failure;
        return nullptr;
    }
    if (!options_.no_header && !options_.check && !options_.diff && !rules->has_header_comment()) {
        print_error("pralofmt: " + config.template_file + ": Comment delimiters not found");
        status = fmt_template_error;
        return nullptr;
    }
    rules->apply(config.style);
    auto tables = std::make_unique<rule_tables>(*rules);
    loaded_template& loaded = templates_[key];
    loaded.rules = std::move(rules);
    loaded.tables = std::move(tables);
    return loaded.tables.get();
}

const run_settings& template_cache::settings_for(const file_config& config,
                                                 const run_settings& base) {
    auto [found, added] =
        settings_.try_emplace(std::make_pair(config.template_file, config.line_ends), base);
    if (added) {
        found->second.template_name = config.template_file;
        found->second.forced_line_end = config.line_ends;
    }
    return found->second;
}

std::optional<int> settings_from(const fmt_options& options, run_settings& settings) {
    // The classic stop line is the form's; otherwise the whole file is formatted.
    std::string stop = options.stop_text;
    if (stop.empty()) {
        stop = options.classic ? "9999" : std::to_string(largest_line_number);
    }
    auto range = valid_line_range(options.start_text.empty() ? "1" : options.start_text, stop);
    if (!range) {
        print_error(std::string("pralofmt: ") + invalid_range_message);
        return fmt_usage_or_file_error;
    }
    auto indent = valid_start_indent(options.indent_text);
    if (!indent) {
        print_error(std::string("pralofmt: ") + indent_range_message);
        return fmt_usage_or_file_error;
    }
    settings.start_line = range->start_line;
    settings.stop_line = range->stop_line;
    settings.start_indent = *indent;
    settings.ends = options.classic ? formatted_ends::as_built : formatted_ends::trimmed;
    return std::nullopt;
}

namespace {

void leave_conflicts_alone(file_services& files, bool keep_backups, std::vector<file_plan>& plans) {
    std::vector<std::string> names;
    for (const file_plan& plan : plans) {
        names.push_back(plan.file);
    }
    std::vector<std::string> conflicts = in_place_conflicts(files, names, keep_backups);
    for (std::size_t i = 0; i < plans.size(); ++i) {
        if (!conflicts[i].empty() && plans[i].job) {
            plans[i].job.reset();
            plans[i].error = conflicts[i];
        }
    }
}

}  // namespace

std::optional<int> plan_files(const fmt_options& options, const run_settings& settings,
                              template_cache& templates, file_services& disk,
                              std::vector<file_plan>& plans) {
    // The names are not copied: a run may name many thousands of files.
    const std::vector<std::string> standard_input{"-"};
    const std::vector<std::string>& files = options.files.empty() ? standard_input : options.files;
    plans.reserve(files.size());
    for (const std::string& file : files) {
        file_plan& plan = plans.emplace_back(file_plan{file, std::nullopt, {}});
        config_lookup lookup = find_config(options.template_path, name_to_configure(options, file));
        if (!lookup.config) {
            plan.error = lookup.error;
            continue;
        }
        override_from_options(options.style, *lookup.config);
        int status = fmt_done;
        const rule_tables* tables = templates.tables_for(*lookup.config, status);
        if (!tables) {
            return status;
        }
        plan.job.emplace(
            fmt_job{*tables, options, templates.settings_for(*lookup.config, settings), disk, {}});
    }
    if (options.in_place) {
        leave_conflicts_alone(disk, options.backup, plans);
    }
    return std::nullopt;
}

fmt_file_result format_planned(const file_plan& plan, output_sink* direct) {
    if (!plan.job) {
        std::string name = plan.file == "-" ? "<stdin>" : plan.file;
        return {fmt_usage_or_file_error, {}, {"pralofmt: " + name + ": " + plan.error}};
    }
    return format_file(*plan.job, plan.file, direct);
}

}  // namespace pralo
