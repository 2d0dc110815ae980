#include "driver/pralo_program.h"

#include "console/abort_run.h"
#include "console/output_file.h"

namespace pralo {

namespace {

class writable_sink : public output_sink {
  public:
    explicit writable_sink(writable_file& file) : file_(file) {}
    bool write(std::string_view bytes) override { return file_.write(bytes); }

  private:
    writable_file& file_;
};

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

}  // namespace

int form_and_run(console_context& console, field_texts& fields, const std::string& names_path,
                 display_refresh display, run_clock& clock, replacement_files& files) {
    form_results results;
    switch (entry_form(console, fields, results, names_path)) {
        case form_end::user_interrupt:
            return user_interrupt;
        case form_end::output_failed:
            return normal_end;
        case form_end::complete:
            break;
    }
    run_request request;
    request.source_name = fields.source_name;
    request.template_name = fields.template_name;
    request.output_name = fields.output_name;
    request.temporary_output = results.temporary_output == temporary;
    request.start_line = results.start_line;
    request.stop_line = results.stop_line;
    request.start_indent = results.start_indent;

    text_reader source(*results.source_file);
    text_reader template_text(*results.template_file);
    writable_sink output(*results.output_file);
    run_files run_files{source, template_text, output, [&] { return results.output_file->close(); },
                        [&] { console.files.remove(request.output_name); }};
    run_context context{console.screen, console.keys, std::move(display), clock, files};
    return code_of(interactive_run(request, run_files, context));
}

}  // namespace pralo
