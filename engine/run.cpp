#include "engine/run.h"

#include <cstdio>

#include "engine/formatter.h"
#include "engine/indent_detection.h"

namespace pralo {

namespace {

// A name written inside the header comment must not end it: each close token in it loses its
// first byte to a stand-in that the token does not hold, so that no new one can form.
std::string inside_comment(std::string name, const std::string& close) {
    if (close.empty()) {
        return name;
    }
    std::string_view candidates = "?_#~!%";
    char stand_in =
        candidates[std::min(candidates.find_first_not_of(close), candidates.size() - 1)];
    for (std::size_t at = name.find(close); at != std::string::npos;
         at = name.find(close, at + 1)) {
        name[at] = stand_in;
    }
    return name;
}

void write_header(line_writer& out, const format_rules& rules, const run_settings& settings,
                  run_clock& clock) {
    const std::string& open = rules.comment_list[0];
    const std::string& close = rules.comment_list[1];
    out.write_text(
        open + "\nFilename ............. : " + inside_comment(settings.source_name, close) +
        "\nModification Time .... : " + settings.modification_time +
        " \nTemplate File ........ : " + inside_comment(settings.template_name, close) + "\n");
    out.write_text("Format Time .......... : " + clock.time_text() + "\n" + close + "\n\n");
}

void write_summary(line_writer& out, const format_rules& rules, double elapsed) {
    char seconds[64];
    std::snprintf(seconds, sizeof seconds, "%.0f", elapsed);
    out.write_text(rules.comment_list[0] + " Time required for formatting: " + seconds +
                   " Seconds " + rules.comment_list[1] + "\n");
}

double percent_of(std::uint64_t bytes, std::uint64_t size) {
    return size == 0 ? 0.0 : static_cast<double>(bytes) / static_cast<double>(size) * 100.0;
}

run_report finish(line_writer& out, run_result result, double elapsed, std::int32_t lines) {
    if (!out.flush() && result != run_result::read_failed) {
        result = run_result::write_failed;
    }
    return {result, elapsed, lines};
}

// The whole source, for the step to be found before the first line is formatted; the step
// is counted as the lines are read.
bool read_all(text_reader& source, std::string& text, indent_step_counter& step) {
    while (source.read_raw_line()) {
        text.append(source.raw_text());
        text.append(source.last_line_ended_crlf() ? "\r\n" : "\n");
        step.add_read_line(source);
    }
    return !source.failed();
}

}  // namespace

run_report format_source(const format_rules& rules, text_reader& source, std::uint64_t source_size,
                         output_sink& out, const run_settings& settings, run_console& console,
                         run_clock& clock) {
    rule_tables tables(rules);
    return format_source(tables, source, source_size, out, settings, console, clock);
}

run_report format_source(const rule_tables& tables, text_reader& source, std::uint64_t source_size,
                         output_sink& out, const run_settings& settings, run_console& console,
                         run_clock& clock) {
    const format_rules& rules = tables.rules();
    if (settings.header && !rules.has_header_comment()) {
        return {run_result::no_header_comment, 0.0, 0};
    }
    if (rules.style.detect_indent) {
        std::string text;
        indent_step_counter step(rules);
        if (!read_all(source, text, step)) {
            line_writer writer(out);
            return finish(writer, run_result::read_failed, 0.0, 0);
        }
        format_rules detected = rules;
        detected.style.detect_indent = false;
        detected.auto_indent = step.step().value_or(rules.auto_indent);
        string_source buffered(std::move(text));
        text_reader reader(buffered);
        return format_source(detected, reader, source_size, out, settings, console, clock);
    }
    line_writer writer(out);
    formatter lines(tables, writer, console, settings.start_indent,
                    settings.header ? first_emission::written : first_emission::left_out,
                    settings.ends);
    lines.set_line_range(settings.start_line, settings.stop_line);
    source.reset_bytes_read();
    double start_time = clock.now();
    // The first line is read before the header so that the header takes its line end.
    bool unread_line = source.read_raw_line();
    if (settings.forced_line_end) {
        writer.set_line_end(*settings.forced_line_end);
    } else {
        writer.set_line_end(unread_line && source.last_line_ended_crlf() ? line_end::crlf
                                                                         : line_end::lf);
    }
    if (settings.header) {
        write_header(writer, rules, settings, clock);
    }
    const bool watched = console.wants_progress();
    for (;;) {
        if (!lines.take_carried_line()) {
            if (!unread_line && !source.read_raw_line()) {
                break;
            }
            unread_line = false;
            lines.start_source_line(source.raw_text());
            if (watched) {
                double elapsed = clock.now() - start_time;
                console.progress(percent_of(source.bytes_read(), source_size), elapsed);
                if (console.interrupt_requested()) {
                    lines.flush_group();
                    return finish(writer, run_result::interrupted, elapsed,
                                  lines.source_line_number);
                }
            }
        }
        lines.line_pass();
        if (writer.failed()) {
            lines.flush_group();
            return finish(writer, run_result::write_failed, clock.now() - start_time,
                          lines.source_line_number);
        }
    }
    double elapsed = clock.now() - start_time;
    if (source.failed()) {
        lines.flush_group();
        return finish(writer, run_result::read_failed, elapsed, lines.source_line_number);
    }
    lines.final_emission();
    elapsed = clock.now() - start_time;
    console.finished(elapsed);
    if (settings.header) {
        write_summary(writer, rules, elapsed);
    }
    return finish(writer, run_result::done, elapsed, lines.source_line_number);
}

}  // namespace pralo
