#include "console/screen.h"

namespace pralo {

namespace {

constexpr unsigned char full_block = 219;
constexpr unsigned char double_line = 205;

std::string repeated(unsigned char character, std::size_t count) {
    return std::string(count, static_cast<char>(character));
}

}  // namespace

void set_text_window(screen_model& screen, const text_window& window) {
    screen.set_text_window(window.top, window.left, window.bottom, window.right);
}

void print_at(screen_model& screen, std::string_view text, int row, int column,
              std::int32_t background, std::int16_t foreground) {
    std::int32_t old_background = screen.bk_color();
    std::int16_t old_foreground = screen.text_color();
    screen.set_bk_color(background);
    screen.set_text_color(foreground);
    screen.set_text_position(row, column);
    screen.out_text(text);
    screen.set_bk_color(old_background);
    screen.set_text_color(old_foreground);
}

void message_prompt(screen_model& screen, std::string_view text, std::int32_t background,
                    std::int16_t foreground) {
    set_text_window(screen, message_area);
    // Ends at the area's bottom right corner, which scrolls the area while wrapping is on.
    print_at(screen, "  ", 8, 75, background, foreground);
    print_at(screen, text, 8, 1, background, foreground);
}

void message_line(screen_model& screen, std::string_view text, std::int32_t background,
                  std::int16_t foreground) {
    message_prompt(screen, text, background, foreground);
    screen.set_text_window(1, 1, screen_rows, screen_columns);
    screen.set_text_position(24, 78);
}

void draw_frame(screen_model& screen, std::int32_t frame_colour) {
    // 79 wide: writing column 80 of row 25 would scroll the whole screen.
    std::string bar = repeated(full_block, 79);
    std::string line = repeated(double_line, 77);
    auto frame_foreground = static_cast<std::int16_t>(frame_colour);
    for (int row : {1, 25, 14}) {
        print_at(screen, bar, row, 1, frame_colour, frame_foreground);
    }
    std::string side = repeated(full_block, 1);
    for (int row = 2; row <= 24; ++row) {
        print_at(screen, side, row, 1, frame_colour, frame_foreground);
        print_at(screen, side, row, 79, frame_colour, frame_foreground);
    }
    for (int row : {4, 12, 16}) {
        print_at(screen, line, row, 2, frame_colour, colour::bright_white);
    }
    message_line(screen, "Enter filenames then press <ESC> to initiate formatting...",
                 colour::black, colour::bright_white);
    print_at(screen, "F1: List Directory     F2: Rename     F3: Copy     F4: Delete    F5: View",
             15, 4, colour::black, colour::bright_white);
}

std::string_view visible_field_text(std::string_view text) {
    return text.size() > field_room ? text.substr(text.size() - field_room) : text;
}

void screen_messages::message(std::string_view text) {
    message_line(screen_, text, colour::black, colour::bright_white);
}

}  // namespace pralo
