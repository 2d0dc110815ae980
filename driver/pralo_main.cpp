// The interactive program: the screen, the entry form, the run and its end.
#include <cstdio>
#include <string>
#include <vector>

#include "console/console.h"
#include "driver/pralo_program.h"
#include "driver/system_clock.h"
#include "files/files.h"

int main(int argc, char** argv) {
    auto opened = pralo::ncurses_terminal::open();
    if (auto* reason = std::get_if<std::string>(&opened)) {
        std::fprintf(stderr, "pralo: %s\n", reason->c_str());
        return 2;
    }
    auto& display = *std::get<std::unique_ptr<pralo::ncurses_terminal>>(opened);
    pralo::console_session session(display);
    // After the terminal's own handlers, so that a signal removes a temporary file first.
    pralo::remove_temporary_files_on_signals();

    pralo::field_texts fields;
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    pralo::setup_result setup = pralo::screen_setup(session.screen, display.config(), arguments,
                                                    fields, pralo::saved_names_file);
    if (setup.outcome != pralo::setup_outcome::drawn) {
        pralo::abort_run(pralo::normal_end);
    }
    pralo::disk_files files;
    pralo::console_context console{session.screen, session.keyboard, files};
    pralo::system_clock clock;
    int code = pralo::form_and_run(console, fields, pralo::saved_names_file,
                                   {[&session] { return session.keyboard.refresh_due(); },
                                    [&session] { session.keyboard.refresh(); }},
                                   clock);
    pralo::abort_run(code);
}
