// The 25 x 80 text screen as plain data: cells, text windows, position, colours, wrapping.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pralo {

constexpr int screen_rows = 25;
constexpr int screen_columns = 80;

struct screen_cell {
    unsigned char character = ' ';
    std::uint8_t foreground = 7;
    std::uint8_t background = 0;
    bool operator==(const screen_cell&) const = default;
};

// Screen coordinates, inclusive, counting from 1.
struct text_window {
    int top = 1;
    int left = 1;
    int bottom = screen_rows;
    int right = screen_columns;
    bool operator==(const text_window&) const = default;
};

struct text_position {
    int row = 1;
    int column = 1;
    bool operator==(const text_position&) const = default;
};

enum class video_mode { start_up, colour_text, monochrome_text };
enum class wrapping { off, on };

class screen_model {
  public:
    screen_model();

    // Window = whole screen, wrapping on, position (1, 1), default colours, screen blank.
    void set_video_mode(video_mode mode);
    video_mode mode() const { return mode_; }

    // Blanks the whole screen in the current colours; position (1, 1) of the window.
    void clear_screen();

    // Coordinates are clamped to the screen; a window with no rows or columns is refused.
    void set_text_window(int top, int left, int bottom, int right);
    const text_window& window() const { return window_; }

    // Relative to the current window.
    void set_text_position(int row, int column);
    text_position position() const { return position_; }

    // Writes `text` at the position in the current colours; "\n" is a line end.
    void out_text(std::string_view text);

    void set_text_color(std::int16_t colour);
    std::int16_t text_color() const { return text_colour_; }
    void set_bk_color(std::int32_t colour);
    std::int32_t bk_color() const { return background_; }

    void set_wrapping(wrapping mode);
    bool wrapping_on() const { return wrap_; }

    void display_cursor(bool shown);
    bool cursor_shown() const { return cursor_shown_; }
    // Where the cursor stands, in screen coordinates.
    text_position cursor() const;

    const screen_cell& cell(int row, int column) const;
    // One row's characters as 80 bytes.
    std::string row_text(int row) const;
    std::vector<std::string> rows() const;

    // Grows with every change, so that a display can tell when to draw again.
    std::uint64_t generation() const { return generation_; }

  private:
    int window_height() const { return window_.bottom - window_.top + 1; }
    int window_width() const { return window_.right - window_.left + 1; }
    screen_cell blank() const;
    void bring_into_window();
    void scroll_window();
    std::size_t put_run(std::string_view text, screen_cell written);
    screen_cell& at(int row, int column);

    bool rows_alike_outside_window() const;
    std::size_t cell_index(int row, int column) const {
        return static_cast<std::size_t>(row_of_[static_cast<std::size_t>(row - 1)]) *
                   screen_columns +
               static_cast<std::size_t>(column - 1);
    }

    std::array<screen_cell, screen_rows * screen_columns> cells_;
    // Where each screen row is kept in cells_: a window as wide as the rows it moves
    // scrolls by turning this table instead of copying its cells.
    std::array<std::uint8_t, screen_rows> row_of_;
    std::array<screen_cell, screen_columns> blank_row_;
    video_mode mode_ = video_mode::start_up;
    text_window window_;
    text_position position_;
    std::int16_t text_colour_ = 7;
    std::int32_t background_ = 0;
    bool wrap_ = true;
    bool past_edge_ = false;
    bool cursor_shown_ = true;
    std::uint64_t generation_ = 0;
};

}  // namespace pralo
