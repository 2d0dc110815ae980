// The interactive program: the screen, the entry form and the end of the run.
#include <cstdio>
#include <string>
#include <vector>

#include "console/console.h"

int main(int argc, char** argv) {
    auto opened = pralo::ncurses_terminal::open();
    if (auto* reason = std::get_if<std::string>(&opened)) {
        std::fprintf(stderr, "pralo: %s\n", reason->c_str());
        return 2;
    }
    auto& display = *std::get<std::unique_ptr<pralo::ncurses_terminal>>(opened);
    pralo::console_session session(display);

    pralo::field_texts fields;
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    pralo::setup_result setup = pralo::screen_setup(session.screen, display.config(), arguments,
                                                    fields, pralo::saved_names_file);
    if (setup.outcome != pralo::setup_outcome::drawn) {
        pralo::abort_run(pralo::normal_end);
    }
    pralo::disk_files files;
    pralo::console_context console{session.screen, session.keyboard, files};
    pralo::form_results results;
    switch (pralo::entry_form(console, fields, results, pralo::saved_names_file)) {
        case pralo::form_end::user_interrupt:
            pralo::abort_run(pralo::user_interrupt);
        case pralo::form_end::output_failed:
            pralo::abort_run(pralo::normal_end);
        case pralo::form_end::complete:
            break;
    }
    // Until the run itself is wired in, a temporary output has nothing to replace.
    results.output_file->close();
    if (results.temporary_output == pralo::temporary) {
        files.remove(fields.output_name);
    }
    pralo::abort_run(pralo::normal_end);
}
