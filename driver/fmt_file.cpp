#include "driver/fmt_file.h"

#include <unistd.h>

#include <memory>
#include <variant>

#include "driver/pralofmt.h"
#include "driver/system_clock.h"
#include "driver/unified_diff.h"
#include "engine/indent_detection.h"
#include "files/comparing_sink.h"
#include "files/descriptors.h"
#include "files/disk_files.h"
#include "files/paths.h"
#include "files/replace_file.h"
#include "files/shared_source.h"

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

opened_input standard_input() {
    opened_input input;
    input.source = std::make_unique<descriptor_source>(STDIN_FILENO);
    file_status status;
    bool regular =
        descriptor_status(STDIN_FILENO, status) == 0 && status.kind == file_kind::regular;
    input.size = regular ? status.size : 0;
    input.modification_time =
        calendar_text(regular ? static_cast<std::time_t>(status.modified) : std::time(nullptr));
    return input;
}

opened_input input_from(std::unique_ptr<byte_source> source, const file_status& status) {
    return opened_input{std::move(source), status.size,
                        calendar_text(static_cast<std::time_t>(status.modified))};
}

std::optional<opened_input> open_input(file_services& files, const std::string& file,
                                       std::string& error) {
    if (is_standard_input(file)) {
        return standard_input();
    }
    std::unique_ptr<source_file> source;
    file_status status;
    int failure = files.open_source(file, source);
    if (failure == 0) {
        failure = source->status(status);
    }
    if (failure != 0) {
        error = system_reason(failure);
        return std::nullopt;
    }
    if (status.kind == file_kind::directory) {
        error = "is a directory";
        return std::nullopt;
    }
    return input_from(std::move(source), status);
}

std::string write_failure(const output_sink& out) {
    std::string what = "cannot write the output";
    return out.error() != 0 ? what + ": " + system_reason(out.error()) : what;
}

// The rules with the step the file uses most, found in a reading of its own, so that the run
// need not hold the file whole to find it first; none when the file cannot be read again,
// and the run finds the step itself. Only a regular file is read again: a second reader of a
// pipe would take the bytes that the run is to format.
std::optional<format_rules> rules_with_detected_step(const fmt_job& job, const std::string& file) {
    if (!job.rules().style.detect_indent || is_standard_input(file)) {
        return std::nullopt;
    }
    std::unique_ptr<source_file> source;
    file_status status;
    if (job.files.open_source(file, source) != 0 || source->status(status) != 0 ||
        status.kind != file_kind::regular) {
        return std::nullopt;
    }
    text_reader reader(*source);
    std::optional<std::int16_t> step = detect_indent_step(job.rules(), reader);
    if (reader.failed()) {
        return std::nullopt;
    }
    format_rules detected = job.rules();
    detected.style.detect_indent = false;
    detected.auto_indent = step.value_or(job.rules().auto_indent);
    return detected;
}

// Formats from `reader` into `out`; gives the reason when the run does not complete.
std::optional<std::string> format_into(const fmt_job& job, const std::string& file,
                                       text_reader& reader, std::uint64_t size,
                                       const std::string& modification_time, bool header,
                                       output_sink& out) {
    std::optional<format_rules> detected = rules_with_detected_step(job, file);
    run_settings settings = job.settings;
    settings.header = header;
    settings.source_name = display_name(job, file);
    settings.modification_time = modification_time;
    silent_console quiet;
    system_clock clock;
    run_report report = detected
                            ? format_source(*detected, reader, size, out, settings, quiet, clock)
                            : format_source(job.tables, reader, size, out, settings, quiet, clock);
    switch (report.result) {
        case run_result::done:
            note_unformatted_tail(job, file, report.source_lines);
            return std::nullopt;
        case run_result::read_failed:
            return "read error";
        case run_result::write_failed:
            return write_failure(out);
        case run_result::no_header_comment:
            return "Comment delimiters not found";
        case run_result::interrupted:
            break;
    }
    return "interrupted";
}

// Takes the formatted text and compares it with the source as it comes, so that neither is
// held whole; once they differ, nothing more of the source is kept for the comparison.
class checking_sink : public output_sink {
  public:
    // What the source is read and the text compared in: what is kept for the comparison is
    // the distance between them, some of each piece, which with many files checked side by
    // side adds up.
    static constexpr std::size_t piece = std::size_t{1} << 14;
    std::size_t piece_size() const override { return piece; }

    explicit checking_sink(shared_source& source)
        : source_(source), compared_(nowhere_, &source.second()) {}
    bool write(std::string_view bytes) override {
        if (!compared_.differs()) {
            compared_.write(bytes);
            if (compared_.differs()) {
                source_.release_second();
            }
        }
        return true;
    }
    bool same_as_source() { return !compared_.differs() && compared_.same_as_old(); }

  private:
    class nowhere : public output_sink {
      public:
        bool write(std::string_view) override { return true; }
    };
    shared_source& source_;
    nowhere nowhere_;
    comparing_sink compared_;
};

// --check: whether formatting changes the file, in one reading of it.
fmt_file_result check_file(const fmt_job& job, const std::string& file, opened_input& input) {
    shared_source shared(*input.source, checking_sink::piece);
    text_reader reader(shared.first());
    checking_sink checked(shared);
    if (auto failure =
            format_into(job, file, reader, input.size, input.modification_time, false, checked)) {
        return file_error(file, *failure);
    }
    fmt_file_result result;
    if (!checked.same_as_source()) {
        result.status = fmt_changes_found;
        result.output = display_name(file) + "\n";
    }
    return result;
}

// --diff: the changes formatting makes, as a unified diff written as it is found, in one
// reading of the file.
fmt_file_result diff_file(const fmt_job& job, const std::string& file, opened_input& input,
                          output_sink* direct) {
    shared_source shared(*input.source, diff_stream::piece);
    text_reader reader(shared.first());
    string_sink kept;
    output_sink& out = direct ? *direct : static_cast<output_sink&>(kept);
    diff_stream diff(
        shared.second(), out, display_name(file), display_name(file) + " (formatted)",
        [&reader] { return reader.bytes_taken(); }, &job.files);
    if (auto failure =
            format_into(job, file, reader, input.size, input.modification_time, false, diff)) {
        return file_error(file, *failure);
    }
    if (!diff.finish()) {
        if (int error = diff.scratch_error()) {
            return file_error(
                file, "cannot hold a long change in a temporary file: " + system_reason(error));
        }
        return file_error(file, diff.output_failed() ? write_failure(out) : "read error");
    }
    fmt_file_result result;
    result.output = std::move(kept.text);
    if (diff.changed()) {
        result.status = fmt_changes_found;
    }
    return result;
}

// What a replacement says: the run's own failure before the file system's.
fmt_file_result replacement_result(const std::string& file, const replace_outcome& outcome,
                                   const std::optional<std::string>& run_failure) {
    if (outcome.replaced || outcome.unchanged) {
        return outcome.error.empty() ? fmt_file_result{} : file_error(file, outcome.error);
    }
    return file_error(file, run_failure.value_or(outcome.error) + "; the file is unchanged");
}

fmt_file_result format_in_place(const fmt_job& job, const std::string& file) {
    backup_policy backup = job.options.backup ? backup_policy::keep : backup_policy::none;
    auto opened = open_in_place(job.files, file, backup);
    if (auto* refusal = std::get_if<std::string>(&opened)) {
        return file_error(file, *refusal);
    }
    in_place_source& source = std::get<in_place_source>(opened);
    opened_input input = input_from(nullptr, source.status);
    text_reader reader(*source.file);
    std::optional<std::string> run_failure;
    auto write = [&](output_sink& out) {
        run_failure = format_into(job, file, reader, input.size, input.modification_time,
                                  !job.options.no_header, out);
        return !run_failure.has_value();
    };
    return replacement_result(file, replace_in_place(job.files, source, write), run_failure);
}

fmt_file_result format_to_output_file(const fmt_job& job, const std::string& file,
                                      opened_input& input) {
    text_reader reader(*input.source);
    std::optional<std::string> run_failure;
    auto write = [&](output_sink& out) {
        run_failure = format_into(job, file, reader, input.size, input.modification_time,
                                  !job.options.no_header, out);
        return !run_failure.has_value();
    };
    replace_outcome outcome = write_file(job.files, job.options.output_path, write);
    if (!outcome.replaced && !outcome.unchanged && run_failure) {
        return file_error(file, *run_failure);
    }
    if (!outcome.error.empty()) {
        return file_error(job.options.output_path, outcome.error);
    }
    return {};
}

fmt_file_result format_one_file(const fmt_job& job, const std::string& file, output_sink* direct) {
    if (job.options.in_place) {
        return format_in_place(job, file);
    }
    std::string error;
    std::optional<opened_input> input = open_input(job.files, file, error);
    if (!input) {
        return file_error(file, error);
    }
    if (job.options.diff) {
        return diff_file(job, file, *input, direct);
    }
    if (job.options.check) {
        return check_file(job, file, *input);
    }
    if (!job.options.output_path.empty()) {
        return format_to_output_file(job, file, *input);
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
