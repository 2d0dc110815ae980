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
    for (char c : text) {
        bring_into_window();
        if (c == '\n') {
            position_.column = 1;
            ++position_.row;
            past_edge_ = false;
            bring_into_window();
        } else if (!past_edge_) {
            put(static_cast<unsigned char>(c));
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

void screen_model::scroll_window() {
    for (int row = window_.top; row < window_.bottom; ++row) {
        for (int column = window_.left; column <= window_.right; ++column) {
            at(row, column) = at(row + 1, column);
        }
    }
    for (int column = window_.left; column <= window_.right; ++column) {
        at(window_.bottom, column) = blank();
    }
}

void screen_model::put(unsigned char character) {
    at(window_.top + position_.row - 1, window_.left + position_.column - 1) =
        screen_cell{character, cell_colour(text_colour_), cell_colour(background_)};
    ++position_.column;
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
    return cells_[static_cast<std::size_t>((row - 1) * screen_columns + column - 1)];
}

screen_cell& screen_model::at(int row, int column) {
    return cells_[static_cast<std::size_t>((row - 1) * screen_columns + column - 1)];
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
