// The fixed screen of the program: frame, placed text and the scrolling message area.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/screen_model.h"
#include "rules/message_sink.h"

namespace pralo {

namespace colour {
constexpr int black = 0;
constexpr int green = 2;
constexpr int red = 4;
constexpr int magenta = 5;
constexpr int bright_white = 15;
}  // namespace colour

// The entry form's window and the message area, in screen coordinates.
constexpr text_window form_window{5, 3, 12, 77};
constexpr text_window message_area{17, 3, 24, 78};
constexpr int field_column = 17;  // in form_window; screen column 19
// Field text that fits on a form row with the blank after it.
constexpr std::size_t field_room = 58;

constexpr std::int32_t default_frame_colour = colour::green;

void set_text_window(screen_model& screen, const text_window& window);

// Writes `text` at (row, column) of the current window in the given colours, then puts the
// colours back as they were.
void print_at(screen_model& screen, std::string_view text, int row, int column,
              std::int32_t background, std::int16_t foreground);

// Shows `text` on the newest row of the message area; the older messages move up a row.
void message_line(screen_model& screen, std::string_view text, std::int32_t background,
                  std::int16_t foreground);

// As message_line, but the window stays on the message area and the position right after
// the text, so that line input echoes there.
void message_prompt(screen_model& screen, std::string_view text, std::int32_t background,
                    std::int16_t foreground);

void draw_frame(screen_model& screen, std::int32_t frame_colour);

// The end of a field text that fits on its row, so that the cursor after it stays visible.
std::string_view visible_field_text(std::string_view text);

// The program's messages on the message line, bright white on black.
class screen_messages : public message_sink {
  public:
    explicit screen_messages(screen_model& screen) : screen_(screen) {}
    void message(std::string_view text) override;

  private:
    screen_model& screen_;
};

}  // namespace pralo
