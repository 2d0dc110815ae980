#include "console/scripted_terminal.h"

#include <algorithm>

#include "console/keyboard.h"

namespace pralo {

void scripted_terminal::press(int code, arrival when) {
    add(terminal_input{input_kind::key, code, -1}, when);
}

void scripted_terminal::press_extended(int scan_code, arrival when) {
    add(terminal_input{input_kind::key, key::extended, scan_code}, when);
}

void scripted_terminal::press_unmapped(arrival when) {
    add(terminal_input{input_kind::unmapped, 0, -1}, when);
}

void scripted_terminal::type(std::string_view text) {
    for (char c : text) {
        press(static_cast<unsigned char>(c));
    }
}

void scripted_terminal::send(std::string_view sequence) {
    arrival when = arrival::apart;
    for (char c : sequence) {
        press(static_cast<unsigned char>(c), when);
        when = arrival::with_previous;
    }
}

void scripted_terminal::resize(video_config config, arrival when) {
    add(terminal_input{input_kind::resize, 0, -1}, when);
    sizes_.push_back(config);
}

void scripted_terminal::draw(const screen_model& screen, redraw extent) {
    ++draws_;
    if (extent == redraw::whole) {
        ++whole_draws_;
    }
    shown_.clear();
    int rows = std::min(config_.rows, screen_rows);
    auto columns = static_cast<std::size_t>(std::clamp(config_.columns, 0, screen_columns));
    for (int row = 1; row <= rows; ++row) {
        shown_.push_back(screen.row_text(row).substr(0, columns));
    }
}

terminal_input scripted_terminal::read_input(input_wait wait) {
    if (script_.empty()) {
        if (wait == input_wait::yes) {
            throw key_script_exhausted();
        }
        return terminal_input{};
    }
    if (wait == input_wait::escape_delay && script_.front().when == arrival::apart) {
        return terminal_input{};
    }
    terminal_input input = script_.front().input;
    script_.pop_front();
    if (input.kind == input_kind::resize) {
        config_ = sizes_.front();
        sizes_.pop_front();
    }
    return input;
}

}  // namespace pralo
