#include "driver/pralofmt.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <optional>
#include <thread>

#include "driver/fmt_config.h"
#include "driver/fmt_file.h"
#include "driver/fmt_lint.h"
#include "driver/fmt_messages.h"
#include "driver/fmt_options.h"
#include "driver/fmt_plan.h"
#include "driver/ordered_output.h"
#include "engine/engine.h"
#include "files/descriptors.h"
#include "files/disk_files.h"
#include "files/paths.h"

namespace pralo {

namespace {

constexpr const char* version_text = "pralofmt (PRALO) " PRALO_VERSION "\n";

// What the files not yet due may keep of their output in memory, all together; the rest
// waits in scratch files.
constexpr std::size_t side_by_side_budget = std::size_t{1} << 18;

bool write_stdout(const std::string& text) {
    descriptor_sink out(STDOUT_FILENO);
    return text.empty() || out.write(text);
}

bool write_stdout_or_report(const std::string& text) {
    descriptor_sink out(STDOUT_FILENO);
    if (text.empty() || out.write(text)) {
        return true;
    }
    print_error("pralofmt: cannot write to standard output: " + system_reason(out.error()));
    return false;
}

// Files one after the other, their text streamed straight to standard output.
int format_in_turn(const std::vector<file_plan>& plans) {
    int status = fmt_done;
    descriptor_sink out(STDOUT_FILENO);
    for (const file_plan& plan : plans) {
        fmt_file_result result = format_planned(plan, &out);
        for (const std::string& error : result.errors) {
            print_error(error);
        }
        if (!write_stdout_or_report(result.output)) {
            return fmt_usage_or_file_error;
        }
        status = std::max(status, result.status);
    }
    return status;
}

// About as much as a file will send to standard output while it is formatted: the file's
// size when its formatted text goes there, 0 when not known or when it goes to a file.
std::size_t expected_output(const file_plan& plan) {
    if (!plan.job) {
        return 0;
    }
    const fmt_options& options = plan.job->options;
    bool streamed =
        !options.check && !options.diff && !options.in_place && options.output_path.empty();
    file_status status;
    if (!streamed || plan.file == "-" ||
        plan.job->files.status(plan.file, status, follow_links::yes) != 0 ||
        status.kind != file_kind::regular) {
        return 0;
    }
    return static_cast<std::size_t>(status.size);
}

// As many scratch files as may be open beside what the jobs and the program hold.
std::size_t scratch_file_limit(unsigned jobs) {
    std::size_t limit = open_file_limit();
    std::size_t reserve = 4 * std::size_t{jobs} + 32;
    return std::min<std::size_t>(128, limit > reserve ? limit - reserve : 0);
}

// Files on several threads; each output is printed whole, in the order the files were given.
int format_side_by_side(const std::vector<file_plan>& files, unsigned jobs) {
    // One heap for all threads: a heap per thread keeps, for each, the most it ever took.
    ::mallopt(M_ARENA_MAX, 1);
    descriptor_sink out(STDOUT_FILENO);
    disk_files scratch_space;
    ordered_output ordered(out, files.size(), side_by_side_budget, &scratch_space,
                           scratch_file_limit(jobs));
    std::vector<fmt_file_result> results(files.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next++) < files.size();) {
            ordered.start(i, expected_output(files[i]));
            ordered_output::file_sink sink(ordered, i);
            results[i] = format_planned(files[i], &sink);
            ordered.close(i);
        }
        ordered.drop_idle_scratch_files();
    };
    std::vector<std::thread> workers;
    for (unsigned i = 0; i < std::min<std::size_t>(jobs, files.size()); ++i) {
        workers.emplace_back(work);
    }
    int status = fmt_done;
    bool output_failed = false;
    auto after_file = [&](std::size_t i) {
        fmt_file_result& result = results[i];
        for (const std::string& error : result.errors) {
            print_error(error);
        }
        if (!output_failed && ordered.read_back_error() != 0) {
            print_error("pralofmt: cannot read back the output kept in a temporary file: " +
                        system_reason(ordered.read_back_error()));
            output_failed = true;
        }
        if (!output_failed && ordered.failed()) {
            print_error("pralofmt: cannot write to standard output: " + system_reason(out.error()));
            output_failed = true;
        }
        if (!output_failed && !write_stdout_or_report(result.output)) {
            output_failed = true;
        }
        status = std::max(status, result.status);
        result = fmt_file_result{};
    };
    ordered.write_in_order(after_file);
    for (std::thread& worker : workers) {
        worker.join();
    }
    return output_failed ? fmt_usage_or_file_error : status;
}

int print_rules(const fmt_options& options, file_services& files) {
    format_rules rules;
    if (auto status =
            load_rules(files, template_from_option(options.template_path), options, rules)) {
        return *status;
    }
    return write_stdout(describe_rules(rules)) ? fmt_done : fmt_usage_or_file_error;
}

int print_config(const fmt_options& options, file_services& files) {
    config_lookup lookup = find_config(options.template_path, options.print_config_file);
    if (!lookup.config) {
        print_error("pralofmt: " + options.print_config_file + ": " + lookup.error);
        return fmt_usage_or_file_error;
    }
    override_from_options(options.style, *lookup.config);
    format_rules rules;
    if (auto status = load_rules(files, lookup.config->template_file, options, rules)) {
        return *status;
    }
    return write_stdout(describe_config(*lookup.config, rules.auto_indent))
               ? fmt_done
               : fmt_usage_or_file_error;
}

// Counts the template reader's own warnings as it shows them.
class counted_messages : public message_sink {
  public:
    explicit counted_messages(message_sink& shown) : shown_(shown) {}
    void message(std::string_view text) override {
        ++count;
        shown_.message(text);
    }
    int count = 0;

  private:
    message_sink& shown_;
};

// Exit status 0 when the template looks right, 1 with warnings, its reader's included.
int lint(const fmt_options& options, file_services& files) {
    std::string path = template_from_option(options.template_path);
    format_rules rules;
    stderr_messages shown("pralofmt: " + path + ": ");
    counted_messages reader_warnings(shown);
    if (auto failure = load_template_file(files, path, rules, reader_warnings)) {
        return report_load_failure(path, *failure);
    }
    std::unique_ptr<byte_source> source = files.open_read(path);
    std::optional<std::string> text = source ? read_whole(*source) : std::nullopt;
    if (!text) {
        print_error("pralofmt: cannot read template " + path);
        return fmt_usage_or_file_error;
    }
    std::string report;
    std::vector<lint_warning> warnings = lint_template(*text, rules);
    for (const lint_warning& warning : warnings) {
        report += path + ":" + std::to_string(warning.line_number) + ": " + warning.message + "\n";
    }
    if (!write_stdout(report)) {
        return fmt_usage_or_file_error;
    }
    return warnings.empty() && reader_warnings.count == 0 ? fmt_done : fmt_changes_found;
}

unsigned job_count(const fmt_options& options) {
    if (options.jobs > 0) {
        return options.jobs;
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

int run_pralofmt(const std::vector<std::string>& args) {
    fmt_options options;
    if (auto error = parse_fmt_options(args, options)) {
        print_error("pralofmt: " + error->message);
        print_error("Try 'pralofmt --help' for more information.");
        return fmt_usage_or_file_error;
    }
    if (options.help) {
        return write_stdout(fmt_usage_text()) ? fmt_done : fmt_usage_or_file_error;
    }
    if (options.version) {
        return write_stdout(version_text) ? fmt_done : fmt_usage_or_file_error;
    }
    disk_files files;
    if (options.lint) {
        return lint(options, files);
    }
    if (options.print_rules) {
        return print_rules(options, files);
    }
    if (!options.print_config_file.empty()) {
        return print_config(options, files);
    }
    run_settings settings;
    if (auto status = settings_from(options, settings)) {
        return *status;
    }
    template_cache templates(options, files);
    std::vector<file_plan> plans;
    if (auto status = plan_files(options, settings, templates, files, plans)) {
        return *status;
    }
    unsigned jobs = job_count(options);
    if (jobs == 1 || plans.size() == 1) {
        return format_in_turn(plans);
    }
    return format_side_by_side(plans, jobs);
}

}  // namespace pralo
