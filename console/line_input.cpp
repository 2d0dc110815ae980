#include "console/line_input.h"

namespace pralo {

namespace {

void step_back(screen_model& screen) {
    text_position at = screen.position();
    if (at.column > 1) {
        screen.set_text_position(at.row, at.column - 1);
    } else if (at.row > 1) {
        const text_window& window = screen.window();
        screen.set_text_position(at.row - 1, window.right - window.left + 1);
    }
}

// Blanks the last character shown and leaves the position on it.
void erase_last(screen_model& screen) {
    step_back(screen);
    text_position at = screen.position();
    bool wrap = screen.wrapping_on();
    screen.set_wrapping(wrapping::off);
    screen.out_text(" ");
    screen.set_wrapping(wrap ? wrapping::on : wrapping::off);
    screen.set_text_position(at.row, at.column);
}

}  // namespace

std::string get_line(screen_model& screen, keyboard& keys, std::size_t capacity) {
    std::string line;
    for (;;) {
        int code = keys.get_key();
        if (code == key::enter || code == key::line_feed) {
            return line;
        }
        if (code == key::extended) {
            keys.get_key();
        } else if (code == key::backspace) {
            if (!line.empty()) {
                line.pop_back();
                erase_last(screen);
            }
        } else if (code >= 32 && code != 127 && line.size() < capacity) {
            line += static_cast<char>(code);
            screen.out_text(std::string(1, static_cast<char>(code)));
        }
    }
}

}  // namespace pralo
