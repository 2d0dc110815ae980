#include "driver/screen_run_console.h"

#include <cstdio>

#include "console/screen.h"

namespace pralo {

namespace {

constexpr int progress_row = 13;

}  // namespace

void screen_run_console::progress(double percent, double elapsed_seconds) {
    char text[64];
    std::snprintf(text, sizeof text, "%3.0f", percent);
    print_at(screen_, text, progress_row, 23, colour::black, colour::bright_white);
    std::snprintf(text, sizeof text, "%5.0f Seconds    <ESC> = Abort", elapsed_seconds);
    print_at(screen_, text, progress_row, 47, colour::black, colour::bright_white);
    screen_.set_text_position(24, 78);
    if (refresh_) {
        refresh_();
    }
}

bool screen_run_console::interrupt_requested() {
    if (!keys_.key_waiting()) {
        return false;
    }
    // Only the character code counts, its top bit cleared; every other key is thrown away.
    return (keys_.get_key() & 0x7F) == key::escape;
}

void screen_run_console::echo(std::string_view text) {
    message_line(screen_, text, colour::black, colour::bright_white);
}

void screen_run_console::finished(double elapsed_seconds) {
    char text[96];
    std::snprintf(text, sizeof text,
                  "Percent Completed:  100       Elapsed Time: %5.0f Seconds    <ESC> = Abort",
                  elapsed_seconds);
    print_at(screen_, text, progress_row, 3, colour::black, colour::bright_white);
}

}  // namespace pralo
