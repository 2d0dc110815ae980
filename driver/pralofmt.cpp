#include "driver/pralofmt.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>

#include "driver/fmt_file.h"
#include "driver/fmt_options.h"
#include "driver/in_place_claims.h"
#include "driver/template_loading.h"
#include "engine/engine.h"
#include "files/descriptors.h"
#include "files/disk_files.h"
#include "files/paths.h"
#include "rules/form_numbers.h"

namespace pralo {

namespace {

constexpr const char* version_text = "pralofmt (PRALO) 1.1\n";

void print_error(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
}

class stderr_messages : public message_sink {
  public:
    explicit stderr_messages(std::string prefix) : prefix_(std::move(prefix)) {}
    void message(std::string_view text) override {
        std::fprintf(stderr, "%s%.*s\n", prefix_.c_str(), static_cast<int>(text.size()),
                     text.data());
    }

  private:
    std::string prefix_;
};

std::optional<int> load_rules(const fmt_options& options, file_services& files,
                              format_rules& rules) {
    stderr_messages messages("pralofmt: " + options.template_path + ": ");
    auto failure = load_template_file(files, options.template_path, rules, messages);
    if (!failure) {
        return std::nullopt;
    }
    if (failure->what == template_failure::kind::cannot_open) {
        print_error("pralofmt: cannot open template " + options.template_path + ": " +
                    failure->messages.front());
        return fmt_usage_or_file_error;
    }
    for (const std::string& text : failure->messages) {
        messages.message(text);
    }
    return fmt_template_error;
}

std::optional<int> settings_from(const fmt_options& options, run_settings& settings) {
    auto range = valid_line_range(options.start_text, options.stop_text);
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
    return std::nullopt;
}

bool write_stdout(const std::string& text) {
    descriptor_sink out(STDOUT_FILENO);
    return text.empty() || out.write(text);
}

void report_stdout_failure(int error) {
    print_error("pralofmt: cannot write to standard output" +
                (error != 0 ? ": " + system_reason(error) : std::string()));
}

bool write_stdout_or_report(const std::string& text) {
    descriptor_sink out(STDOUT_FILENO);
    if (text.empty() || out.write(text)) {
        return true;
    }
    report_stdout_failure(out.error());
    return false;
}

// Files one after the other, their text streamed straight to standard output.
int format_in_turn(const fmt_job& job, const std::vector<std::string>& files) {
    int status = fmt_done;
    descriptor_sink out(STDOUT_FILENO);
    for (const std::string& file : files) {
        fmt_file_result result = format_file(job, file, &out);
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

// Files on several threads; each result is printed whole, in the order the files were given.
int format_side_by_side(const fmt_job& job, const std::vector<std::string>& files, unsigned jobs) {
    std::vector<std::optional<fmt_file_result>> results(files.size());
    std::mutex mutex;
    std::condition_variable ready;
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next++) < files.size();) {
            fmt_file_result result = format_file(job, files[i], nullptr);
            std::lock_guard lock(mutex);
            results[i] = std::move(result);
            ready.notify_all();
        }
    };
    std::vector<std::thread> workers;
    for (unsigned i = 0; i < std::min<std::size_t>(jobs, files.size()); ++i) {
        workers.emplace_back(work);
    }
    int status = fmt_done;
    bool output_failed = false;
    for (std::size_t i = 0; i < files.size(); ++i) {
        fmt_file_result result;
        {
            std::unique_lock lock(mutex);
            ready.wait(lock, [&] { return results[i].has_value(); });
            result = std::move(*results[i]);
            results[i].reset();
        }
        for (const std::string& error : result.errors) {
            print_error(error);
        }
        if (!output_failed && !write_stdout_or_report(result.output)) {
            output_failed = true;
        }
        status = std::max(status, result.status);
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    return output_failed ? fmt_usage_or_file_error : status;
}

// Reports the files that this run must not format in place and gives the others.
std::vector<std::string> without_conflicts(file_services& files,
                                           const std::vector<std::string>& names, bool keep_backups,
                                           int& status) {
    std::vector<std::string> conflicts = in_place_conflicts(files, names, keep_backups);
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (conflicts[i].empty()) {
            kept.push_back(names[i]);
        } else {
            print_error("pralofmt: " + names[i] + ": " + conflicts[i]);
            status = fmt_usage_or_file_error;
        }
    }
    return kept;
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
    format_rules rules;
    if (auto status = load_rules(options, files, rules)) {
        return *status;
    }
    if (options.print_rules) {
        return write_stdout(describe_rules(rules)) ? fmt_done : fmt_usage_or_file_error;
    }
    fmt_job job{rules, options, {}, files};
    if (auto status = settings_from(options, job.settings)) {
        return *status;
    }
    bool header = !options.no_header && !options.check && !options.diff;
    if (header && !rules.has_header_comment()) {
        print_error("pralofmt: " + options.template_path + ": Comment delimiters not found");
        return fmt_template_error;
    }
    std::vector<std::string> names = options.files;
    if (names.empty()) {
        names.push_back("-");
    }
    int status = fmt_done;
    if (options.in_place) {
        names = without_conflicts(files, names, options.backup, status);
    }
    unsigned jobs = job_count(options);
    if (jobs == 1 || names.size() <= 1) {
        return std::max(status, format_in_turn(job, names));
    }
    return std::max(status, format_side_by_side(job, names, jobs));
}

}  // namespace pralo
