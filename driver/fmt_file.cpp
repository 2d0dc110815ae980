#include "driver/fmt_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "driver/in_place.h"
#include "driver/pralofmt.h"
#include "driver/unified_diff.h"

namespace pralo {

namespace {

bool is_standard_input(const std::string& file) {
    return file == "-";
}

std::string display_name(const std::string& file) {
    return is_standard_input(file) ? "<stdin>" : file;
}

// Standard input goes by the name it is formatted as, when it has one.
std::string display_name(const fmt_job& job, const std::string& file) {
    if (is_standard_input(file) && !job.options.stdin_filename.empty()) {
        return job.options.stdin_filename;
    }
    return display_name(file);
}

fmt_file_result file_error(const std::string& file, const std::string& what) {
    return fmt_file_result{
        fmt_usage_or_file_error, {}, {"pralofmt: " + display_name(file) + ": " + what}};
}

// The classic stop line leaves the rest of a long file as it was, which is easily missed.
void note_unformatted_tail(const fmt_job& job, const std::string& file, std::int32_t lines) {
    std::int32_t stop = job.settings.stop_line;
    if (!job.options.classic || job.options.quiet || lines <= stop) {
        return;
    }
    job.notices.push_back("pralofmt: " + display_name(job, file) + ": lines " +
                          std::to_string(stop + 1) + " to " + std::to_string(lines) +
                          " are past the stop line " + std::to_string(stop) +
                          " and were copied unformatted");
}

// An open input and what the header block says of it.
struct opened_input {
    std::unique_ptr<byte_source> source;
    std::uint64_t size = 0;
    std::string modification_time;
};

std::optional<opened_input> open_input(const std::string& file, std::string& error) {
    opened_input input;
    struct stat status {};
    if (is_standard_input(file)) {
        input.source = std::make_unique<descriptor_source>(STDIN_FILENO);
        bool regular = ::fstat(STDIN_FILENO, &status) == 0 && S_ISREG(status.st_mode);
        input.size = regular ? static_cast<std::uint64_t>(status.st_size) : 0;
        input.modification_time = calendar_text(regular ? status.st_mtime : std::time(nullptr));
        return input;
    }
    if (::stat(file.c_str(), &status) != 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    if (S_ISDIR(status.st_mode)) {
        error = "is a directory";
        return std::nullopt;
    }
    input.source = file_source::open(file);
    if (!input.source) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    input.size = static_cast<std::uint64_t>(status.st_size);
    input.modification_time = calendar_text(status.st_mtime);
    return input;
}

// Formats from `reader` into `out`; gives the reason when the run does not complete.
std::optional<std::string> format_into(const fmt_job& job, const std::string& file,
                                       text_reader& reader, std::uint64_t size,
                                       const std::string& modification_time, bool header,
                                       output_sink& out) {
    run_settings settings = job.settings;
    settings.header = header;
    settings.source_name = display_name(job, file);
    settings.modification_time = modification_time;
    silent_console quiet;
    system_clock clock;
    run_report report = format_source(job.rules, reader, size, out, settings, quiet, clock);
    switch (report.result) {
        case run_result::done:
            note_unformatted_tail(job, file, report.source_lines);
            return std::nullopt;
        case run_result::read_failed:
            return "read error";
        case run_result::write_failed:
            return "cannot write the output";
        case run_result::no_header_comment:
            return "Comment delimiters not found";
        case run_result::interrupted:
            break;
    }
    return "interrupted";
}

// Reads the whole input, for the modes that compare it with its formatted text.
std::optional<std::string> read_all(byte_source& source) {
    std::string text;
    char buffer[1 << 16];
    for (;;) {
        std::ptrdiff_t count = source.read(buffer, sizeof buffer);
        if (count < 0) {
            return std::nullopt;
        }
        if (count == 0) {
            return text;
        }
        text.append(buffer, static_cast<std::size_t>(count));
    }
}

fmt_file_result compare_file(const fmt_job& job, const std::string& file, opened_input& input) {
    std::optional<std::string> original = read_all(*input.source);
    if (!original) {
        return file_error(file, "read error");
    }
    string_source source(*original);
    text_reader reader(source);
    string_sink formatted;
    if (auto failure =
            format_into(job, file, reader, input.size, input.modification_time, false, formatted)) {
        return file_error(file, *failure);
    }
    fmt_file_result result;
    if (formatted.text == *original) {
        return result;
    }
    result.status = fmt_changes_found;
    if (job.options.diff) {
        result.output = unified_diff(*original, formatted.text, display_name(file),
                                     display_name(file) + " (formatted)");
    } else {
        result.output = display_name(file) + "\n";
    }
    return result;
}

fmt_file_result replace_with_formatted(const fmt_job& job, const std::string& file,
                                       opened_input& input, const std::string& target) {
    text_reader reader(*input.source);
    std::optional<std::string> run_failure;
    auto write = [&](output_sink& out) {
        run_failure = format_into(job, file, reader, input.size, input.modification_time,
                                  !job.options.no_header, out);
        return !run_failure.has_value();
    };
    in_place_options replace_options{job.options.in_place && job.options.backup};
    if (auto failure = replace_file(target, replace_options, write)) {
        return file_error(file, run_failure ? *run_failure + "; the file is unchanged"
                                            : *failure + "; the file is unchanged");
    }
    return {};
}

fmt_file_result format_one_file(const fmt_job& job, const std::string& file, output_sink* direct) {
    std::string error;
    std::optional<opened_input> input = open_input(file, error);
    if (!input) {
        return file_error(file, error);
    }
    if (job.options.check || job.options.diff) {
        return compare_file(job, file, *input);
    }
    if (job.options.in_place || !job.options.output_path.empty()) {
        const std::string& destination = job.options.in_place ? file : job.options.output_path;
        std::string target = destination;
        if (job.options.in_place || ::access(destination.c_str(), F_OK) == 0) {
            std::optional<std::string> resolved = in_place_target(destination, error);
            if (!resolved) {
                return file_error(destination, error);
            }
            target = *resolved;
        }
        return replace_with_formatted(job, file, *input, target);
    }
    fmt_file_result result;
    string_sink kept;
    output_sink& out = direct ? *direct : static_cast<output_sink&>(kept);
    text_reader reader(*input->source);
    if (auto failure = format_into(job, file, reader, input->size, input->modification_time,
                                   !job.options.no_header, out)) {
        return file_error(file, *failure);
    }
    result.output = std::move(kept.text);
    return result;
}

}  // namespace

fmt_file_result format_file(const fmt_job& job, const std::string& file, output_sink* direct) {
    fmt_file_result result = format_one_file(job, file, direct);
    result.errors.insert(result.errors.end(), job.notices.begin(), job.notices.end());
    job.notices.clear();
    return result;
}

}  // namespace pralo
