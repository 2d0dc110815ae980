#include "driver/pralofmt.h"

#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <optional>
#include <thread>

#include "console/form_numbers.h"
#include "driver/fmt_file.h"
#include "driver/fmt_options.h"
#include "driver/ordered_output.h"
#include "driver/template_loading.h"
#include "engine/engine.h"

namespace pralo {

namespace {

constexpr const char* version_text = "pralofmt (PRALO) 1.1\n";

// What the files not yet due may keep of their output, all together.
constexpr std::size_t side_by_side_budget = std::size_t{3} << 20;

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

std::optional<int> load_rules(const fmt_options& options, format_rules& rules) {
    stderr_messages messages("pralofmt: " + options.template_path + ": ");
    auto failure = load_template_file(options.template_path, rules, messages);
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

// Files one after the other, their text streamed straight to standard output.
int format_in_turn(const fmt_job& job, const std::vector<std::string>& files) {
    int status = fmt_done;
    descriptor_sink out(STDOUT_FILENO);
    for (const std::string& file : files) {
        fmt_file_result result = format_file(job, file, &out);
        for (const std::string& error : result.errors) {
            print_error(error);
        }
        if (!write_stdout(result.output)) {
            print_error("pralofmt: cannot write to standard output");
            return fmt_usage_or_file_error;
        }
        status = std::max(status, result.status);
    }
    return status;
}

// About as much as `file` will send to standard output while it is formatted: the file's
// size when its formatted text goes there, 0 when not known or when it goes to a file.
std::size_t expected_output(const fmt_options& options, const std::string& file) {
    bool streamed =
        !options.check && !options.diff && !options.in_place && options.output_path.empty();
    struct stat status {};
    if (!streamed || file == "-" || ::stat(file.c_str(), &status) != 0 ||
        !S_ISREG(status.st_mode)) {
        return 0;
    }
    return static_cast<std::size_t>(status.st_size);
}

// Files on several threads; each output is printed whole, in the order the files were given.
int format_side_by_side(const fmt_job& job, const std::vector<std::string>& files, unsigned jobs) {
    // One heap for all threads: a heap per thread keeps, for each, the most it ever took.
    ::mallopt(M_ARENA_MAX, 1);
    descriptor_sink out(STDOUT_FILENO);
    ordered_output ordered(out, files.size(), side_by_side_budget);
    std::vector<fmt_file_result> results(files.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next++) < files.size();) {
            ordered.start(i, expected_output(job.options, files[i]));
            ordered_output::file_sink sink(ordered, i);
            results[i] = format_file(job, files[i], &sink);
            ordered.close(i);
        }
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
        if (!output_failed && (ordered.failed() || !write_stdout(result.output))) {
            print_error("pralofmt: cannot write to standard output");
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
    format_rules rules;
    if (auto status = load_rules(options, rules)) {
        return *status;
    }
    if (options.print_rules) {
        return write_stdout(describe_rules(rules)) ? fmt_done : fmt_usage_or_file_error;
    }
    fmt_job job{rules, options, {}};
    if (auto status = settings_from(options, job.settings)) {
        return *status;
    }
    bool header = !options.no_header && !options.check && !options.diff;
    if (header && !rules.has_header_comment()) {
        print_error("pralofmt: " + options.template_path + ": Comment delimiters not found");
        return fmt_template_error;
    }
    std::vector<std::string> files = options.files;
    if (files.empty()) {
        files.push_back("-");
    }
    unsigned jobs = job_count(options);
    if (jobs == 1 || files.size() == 1) {
        return format_in_turn(job, files);
    }
    return format_side_by_side(job, files, jobs);
}

}  // namespace pralo
