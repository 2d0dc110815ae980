#include "console/abort_run.h"

#include <unistd.h>

#include <cstdlib>

#include "console/console_session.h"
#include "console/screen.h"
#include "files/temporary_cleanup.h"

namespace pralo {

int end_run(screen_model& screen, keyboard& keys, int code) {
    if (code == user_interrupt) {
        message_line(screen, "User Interrupt", colour::black, colour::bright_white);
    }
    message_line(screen, "Press any key to return to the operating system", colour::black,
                 colour::bright_white);
    keys.get_key();
    screen.set_video_mode(video_mode::start_up);
    screen.clear_screen();
    screen.display_cursor(true);
    return code == normal_end ? exit_normal : exit_abnormal;
}

void abort_run(int code) {
    int status = code == normal_end ? exit_normal : exit_abnormal;
    if (console_session* session = active_session()) {
        status = end_run(session->screen, session->keyboard, code);
        session->keyboard.refresh();
        session->display.restore();
    }
    if (status == exit_normal) {
        std::exit(exit_normal);
    }
    // An abnormal end runs no destructors, so no temporary file may be left to one.
    remove_temporary_files();
    static const char notice[] = "\nAbnormal program termination\n";
    [[maybe_unused]] ssize_t written = ::write(STDERR_FILENO, notice, sizeof notice - 1);
    std::_Exit(exit_abnormal);
}

}  // namespace pralo
