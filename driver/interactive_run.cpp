#include "driver/interactive_run.h"

#include "console/screen.h"
#include "driver/replace_source.h"
#include "driver/screen_run_console.h"
#include "driver/system_clock.h"
#include "engine/run.h"
#include "files/paths.h"
#include "rules/template_file.h"

namespace pralo {

namespace {

void show(screen_model& screen, std::string_view text) {
    message_line(screen, text, colour::black, colour::bright_white);
}

struct source_status {
    std::uint64_t size = 0;
    std::string modification_time;
};

// A failure to read the status is not reported: the figures then start from nothing.
source_status status_of(const std::string& name, file_services& files, run_clock& clock) {
    file_status status;
    if (files.status(name, status, follow_links::yes) != 0) {
        return {0, clock.time_text()};
    }
    return {status.size, calendar_text(static_cast<std::time_t>(status.modified))};
}

bool read_rules(run_files& files, format_rules& rules, screen_model& screen) {
    screen_messages messages(screen);
    if (auto error = read_template(files.template_text, rules, messages)) {
        for (const std::string& text : error->messages) {
            show(screen, text);
        }
        return false;
    }
    if (!rules.has_header_comment()) {
        show(screen, "Comment delimiters not found");
        return false;
    }
    return true;
}

std::string reason_text(int error) {
    return error != 0 ? ": " + system_reason(error) : std::string();
}

run_end finish(const run_request& request, run_files& files, run_context& context,
               run_result result) {
    bool closed = files.close_output();
    if (result == run_result::interrupted) {
        return run_end::interrupted;
    }
    if (result == run_result::read_failed) {
        show(context.screen, "Can not read source file: " + request.source_name);
    } else if (result == run_result::write_failed || !closed) {
        show(context.screen, "Can not write output file: " + request.output_name +
                                 reason_text(files.output.error()));
    }
    if (result != run_result::done || !closed) {
        if (context.in_place) {
            show(context.screen, "The source file is unchanged");
        }
        return run_end::failed;
    }
    if (!context.in_place) {
        return run_end::normal;
    }
    replacement_outcome outcome = replace_source(context.files, context.in_place->source,
                                                 context.in_place->formatted, request.output_name);
    for (const std::string& text : outcome.messages) {
        show(context.screen, text);
    }
    return outcome.replaced ? run_end::normal : run_end::failed;
}

}  // namespace

run_end interactive_run(const run_request& request, run_files& files, run_context& context) {
    source_status status = status_of(request.source_name, context.files, context.clock);
    show(context.screen, "Processing configuration data ...");
    format_rules rules;
    if (!read_rules(files, rules, context.screen)) {
        files.close_output();
        return run_end::template_failed;
    }
    show(context.screen, "Processing source code - Press <ESC> to abort ...");
    run_settings settings;
    settings.start_line = request.start_line;
    settings.stop_line = request.stop_line;
    settings.start_indent = request.start_indent;
    settings.source_name = request.source_name;
    settings.template_name = request.template_name;
    settings.modification_time = status.modification_time;
    screen_run_console console(context.screen, context.keys, context.display);
    run_report report = format_source(rules, files.source, status.size, files.output, settings,
                                      console, context.clock);
    console.flush_echoes();
    return finish(request, files, context, report.result);
}

}  // namespace pralo
