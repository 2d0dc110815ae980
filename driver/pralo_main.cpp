// The interactive program: the screen, the entry form, the run and its end.
#include <cstdio>
#include <string>
#include <vector>

#include "console/console.h"
#include "driver/pralo_program.h"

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
    pralo::system_clock clock;
    pralo::system_replacement_files replacement;
    int code = pralo::form_and_run(console, fields, pralo::saved_names_file,
                                   {[&session] { return session.keyboard.refresh_due(); },
                                    [&session] { session.keyboard.refresh(); }},
                                   clock, replacement);
    pralo::abort_run(code);
}
