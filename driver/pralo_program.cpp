#include "driver/pralo_program.h"

#include <optional>
#include <variant>

#include "console/abort_run.h"
#include "console/output_file.h"
#include "console/screen.h"
#include "files/file_sink.h"

namespace pralo {

namespace {

// A run that failed after its messages: it ends like an error, never as a success.
constexpr int failed_run = 3;

int code_of(run_end end) {
    switch (end) {
        case run_end::normal:
            return normal_end;
        case run_end::interrupted:
            return user_interrupt;
        case run_end::template_failed:
            return template_error;
        case run_end::failed:
            break;
    }
    return failed_run;
}

void show(console_context& console, const std::string& text) {
    message_line(console.screen, text, colour::black, colour::bright_white);
}

// The checks and the lock of formatting in place, before anything is formatted.
std::optional<in_place_source> open_for_replacement(console_context& console,
                                                    const std::string& source_name) {
    auto opened = open_in_place(console.files, source_name, backup_policy::keep);
    if (auto* refusal = std::get_if<std::string>(&opened)) {
        show(console, "Can not format " + source_name + " in place:");
        show(console, *refusal);
        return std::nullopt;
    }
    return std::move(std::get<in_place_source>(opened));
}

}  // namespace

int form_and_run(console_context& console, field_texts& fields, const std::string& names_path,
                 display_refresh display, run_clock& clock) {
    form_results results;
    switch (entry_form(console, fields, results, names_path)) {
        case form_end::user_interrupt:
            return user_interrupt;
        case form_end::output_failed:
            return failed_run;
        case form_end::complete:
            break;
    }
    run_request request;
    request.source_name = fields.source_name;
    request.template_name = fields.template_name;
    request.output_name = fields.output_name;
    request.start_line = results.start_line;
    request.stop_line = results.stop_line;
    request.start_indent = results.start_indent;

    std::optional<in_place_source> in_place;
    byte_source* source_bytes = results.source_file.get();
    if (results.pending_output()) {
        in_place = open_for_replacement(console, fields.source_name);
        if (!in_place) {
            return failed_run;
        }
        // The text formatted is the one read from the locked file that will be replaced.
        source_bytes = in_place->file.get();
    }
    text_reader source(*source_bytes);
    text_reader template_text(*results.template_file);
    writable_file& output_file = *results.output_file;
    file_sink output(output_file);
    run_files run_files{source, template_text, output, [&] { return output_file.close(); }};
    run_context context{console.screen, console.keys, std::move(display), clock, console.files};
    std::optional<in_place_run> replacement;
    if (in_place) {
        replacement.emplace(in_place_run{*in_place, *results.pending_output()});
        context.in_place = &*replacement;
    }
    return code_of(interactive_run(request, run_files, context));
}

}  // namespace pralo
