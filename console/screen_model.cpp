#include "console/screen_model.h"

#include <algorithm>

namespace pralo {

namespace {

std::uint8_t cell_colour(std::int32_t colour) {
    return static_cast<std::uint8_t>(colour & 15);
}

}  // namespace

screen_model::screen_model() {
    cells_.fill(screen_cell{});
    for (std::size_t row = 0; row < row_of_.size(); ++row) {
        row_of_[row] = static_cast<std::uint8_t>(row);
    }
}

void screen_model::set_video_mode(video_mode mode) {
    mode_ = mode;
    text_colour_ = 7;
    background_ = 0;
    wrap_ = true;
    window_ = text_window{};
    clear_screen();
}

void screen_model::clear_screen() {
    cells_.fill(blank());
    position_ = text_position{};
    past_edge_ = false;
    ++generation_;
}

void screen_model::set_text_window(int top, int left, int bottom, int right) {
    top = std::clamp(top, 1, screen_rows);
    bottom = std::clamp(bottom, 1, screen_rows);
    left = std::clamp(left, 1, screen_columns);
    right = std::clamp(right, 1, screen_columns);
    if (top > bottom || left > right) {
        return;
    }
    window_ = text_window{top, left, bottom, right};
    position_ = text_position{};
    past_edge_ = false;
    ++generation_;
}

void screen_model::set_text_position(int row, int column) {
    position_ = text_position{std::max(row, 1), std::max(column, 1)};
    past_edge_ = false;
    ++generation_;
}

void screen_model::out_text(std::string_view text) {
    const screen_cell written = blank();
    std::size_t next = 0;
    while (next < text.size()) {
        bring_into_window();
        if (text[next] == '\n') {
            position_.column = 1;
            ++position_.row;
            past_edge_ = false;
            bring_into_window();
            ++next;
        } else if (past_edge_) {
            next = std::min(text.find('\n', next), text.size());
        } else {
            next += put_run(text.substr(next), written);
        }
    }
    bring_into_window();
    ++generation_;
}

// A column past the right edge wraps or, with wrapping off, stays on the edge and drops
// what follows until a line end; a row below the bottom scrolls the window.
void screen_model::bring_into_window() {
    if (position_.column > window_width()) {
        if (wrap_) {
            position_.column = 1;
            ++position_.row;
        } else {
            position_.column = window_width();
            past_edge_ = true;
        }
    }
    if (position_.row > window_height()) {
        scroll_window();
        position_.row = window_height();
    }
}

// True when the cells left and right of the window are the same on all of its rows, as the
// frame beside the message area is: the rows can then move whole.
bool screen_model::rows_alike_outside_window() const {
    for (int row = window_.top + 1; row <= window_.bottom; ++row) {
        for (int column = 1; column <= screen_columns; ++column) {
            if (column == window_.left) {
                column = window_.right;
                continue;
            }
            if (!(cell(row, column) == cell(window_.top, column))) {
                return false;
            }
        }
    }
    return true;
}

void screen_model::scroll_window() {
    auto width = static_cast<std::size_t>(window_width());
    if (window_.bottom > window_.top && rows_alike_outside_window()) {
        auto first = row_of_.begin() + (window_.top - 1);
        std::rotate(first, first + 1, row_of_.begin() + window_.bottom);
    } else {
        for (int row = window_.top; row < window_.bottom; ++row) {
            std::copy_n(&at(row + 1, window_.left), width, &at(row, window_.left));
        }
    }
    // A fill writes the three-byte cells one at a time; a copy of a ready row is far quicker.
    if (!(blank_row_[0] == blank())) {
        blank_row_.fill(blank());
    }
    std::copy_n(blank_row_.begin(), width, &at(window_.bottom, window_.left));
}

// Writes the characters before the next line end that fit in the rest of the row in one step:
// until the row is full, the position needs no bringing back between them.
std::size_t screen_model::put_run(std::string_view text, screen_cell written) {
    auto room = static_cast<std::size_t>(window_width() - position_.column + 1);
    // The line end is looked for within the row only: a search of the whole rest of a long
    // line for every row would make its echo quadratic.
    std::string_view row = text.substr(0, room);
    std::size_t count = std::min(row.size(), row.find('\n'));
    screen_cell* first = &at(window_.top + position_.row - 1, window_.left + position_.column - 1);
    for (std::size_t index = 0; index < count; ++index) {
        written.character = static_cast<unsigned char>(text[index]);
        first[index] = written;
    }
    position_.column += static_cast<int>(count);
    return count;
}

void screen_model::set_text_color(std::int16_t colour) {
    text_colour_ = colour;
}

void screen_model::set_bk_color(std::int32_t colour) {
    background_ = colour;
}

void screen_model::set_wrapping(wrapping mode) {
    wrap_ = mode == wrapping::on;
    past_edge_ = false;
}

void screen_model::display_cursor(bool shown) {
    cursor_shown_ = shown;
    ++generation_;
}

text_position screen_model::cursor() const {
    int row = std::min(position_.row, window_height());
    int column = std::min(position_.column, window_width());
    return text_position{window_.top + row - 1, window_.left + column - 1};
}

const screen_cell& screen_model::cell(int row, int column) const {
    return cells_[cell_index(row, column)];
}

screen_cell& screen_model::at(int row, int column) {
    return cells_[cell_index(row, column)];
}

std::string screen_model::row_text(int row) const {
    std::string text;
    for (int column = 1; column <= screen_columns; ++column) {
        text += static_cast<char>(cell(row, column).character);
    }
    return text;
}

std::vector<std::string> screen_model::rows() const {
    std::vector<std::string> all;
    for (int row = 1; row <= screen_rows; ++row) {
        all.push_back(row_text(row));
    }
    return all;
}

screen_cell screen_model::blank() const {
    return screen_cell{' ', cell_colour(text_colour_), cell_colour(background_)};
}

}  // namespace pralo
