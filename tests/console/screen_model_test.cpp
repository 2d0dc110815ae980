#include "console/screen_model.h"

#include <gtest/gtest.h>

#include <random>

namespace pralo {
namespace {

std::string padded(std::string text, std::size_t width = screen_columns) {
    text.resize(width, ' ');
    return text;
}

TEST(screen_model, starts_blank_with_the_whole_screen_as_window) {
    screen_model screen;
    EXPECT_EQ(screen.window(), text_window{});
    EXPECT_EQ(screen.position(), (text_position{1, 1}));
    EXPECT_TRUE(screen.wrapping_on());
    for (const std::string& row : screen.rows()) {
        EXPECT_EQ(row, padded(""));
    }
}

TEST(screen_model, writes_in_the_current_colours_and_advances_the_column) {
    screen_model screen;
    screen.set_text_color(14);
    screen.set_bk_color(1);
    screen.set_text_position(3, 5);
    screen.out_text("ab");
    EXPECT_EQ(screen.row_text(3), padded("    ab"));
    EXPECT_EQ(screen.cell(3, 5), (screen_cell{'a', 14, 1}));
    EXPECT_EQ(screen.cell(3, 7), (screen_cell{' ', 7, 0}));
    EXPECT_EQ(screen.position(), (text_position{3, 7}));
}

TEST(screen_model, positions_and_output_are_relative_to_the_window) {
    screen_model screen;
    screen.set_text_window(5, 3, 12, 77);
    EXPECT_EQ(screen.position(), (text_position{1, 1}));
    screen.set_text_position(2, 17);
    screen.out_text("x");
    EXPECT_EQ(screen.cell(6, 19).character, 'x');
    EXPECT_EQ(screen.cursor(), (text_position{6, 20}));
}

TEST(screen_model, wrapping_on_continues_on_the_next_row_of_the_window) {
    screen_model screen;
    screen.set_text_window(2, 11, 4, 15);
    screen.out_text("abcdefg");
    EXPECT_EQ(screen.row_text(2), padded(std::string(10, ' ') + "abcde"));
    EXPECT_EQ(screen.row_text(3), padded(std::string(10, ' ') + "fg"));
    EXPECT_EQ(screen.position(), (text_position{2, 3}));
}

TEST(screen_model, a_text_that_ends_at_the_right_edge_moves_to_the_next_row) {
    screen_model screen;
    screen.set_text_window(2, 11, 4, 15);
    screen.out_text("abcde");
    EXPECT_EQ(screen.position(), (text_position{2, 1}));
}

TEST(screen_model, wrapping_off_drops_characters_past_the_edge_until_a_line_end) {
    screen_model screen;
    screen.set_text_window(2, 11, 4, 15);
    screen.set_wrapping(wrapping::off);
    screen.out_text("abcdefg");
    EXPECT_EQ(screen.row_text(2), padded(std::string(10, ' ') + "abcde"));
    EXPECT_EQ(screen.row_text(3), padded(""));
    EXPECT_EQ(screen.position(), (text_position{1, 5}));
    screen.out_text("hij\nkl");
    EXPECT_EQ(screen.row_text(2), padded(std::string(10, ' ') + "abcde"));
    EXPECT_EQ(screen.row_text(3), padded(std::string(10, ' ') + "kl"));
}

TEST(screen_model, a_line_end_goes_to_column_one_of_the_next_row) {
    screen_model screen;
    screen.set_text_position(1, 30);
    screen.out_text("a\nb");
    EXPECT_EQ(screen.cell(2, 1).character, 'b');
    EXPECT_EQ(screen.position(), (text_position{2, 2}));
}

TEST(screen_model, a_line_end_after_a_full_row_leaves_an_empty_row) {
    screen_model screen;
    screen.set_text_window(2, 11, 4, 15);
    screen.out_text("abcde\nf");
    EXPECT_EQ(screen.row_text(3), padded(""));
    EXPECT_EQ(screen.cell(4, 11).character, 'f');
}

// Rows 2 to 4, columns 11 to 15, with a mark outside the window on each side.
class window_scroll : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int row = 1; row <= 5; ++row) {
            screen.set_text_position(row, 10);
            screen.out_text("|.....|");
        }
        screen.set_text_window(2, 11, 4, 15);
    }
    std::string area_row(int row) const { return screen.row_text(row).substr(9, 7); }
    screen_model screen;
};

TEST_F(window_scroll, a_row_below_the_bottom_scrolls_only_the_window) {
    screen.set_bk_color(3);
    screen.set_text_position(3, 1);
    screen.out_text("1111\n2222\n33");
    EXPECT_EQ(area_row(1), "|.....|");
    EXPECT_EQ(area_row(2), "|1111.|");
    EXPECT_EQ(area_row(3), "|2222 |");
    EXPECT_EQ(area_row(4), "|33   |");
    EXPECT_EQ(area_row(5), "|.....|");
    EXPECT_EQ(screen.position(), (text_position{3, 3}));
    EXPECT_EQ(screen.cell(4, 15).background, 3);
}

TEST_F(window_scroll, a_text_that_ends_at_the_bottom_right_corner_scrolls_at_once) {
    screen.set_text_position(3, 1);
    screen.out_text("abcde");
    EXPECT_EQ(area_row(2), "|.....|");
    EXPECT_EQ(area_row(3), "|abcde|");
    EXPECT_EQ(area_row(4), "|     |");
    EXPECT_EQ(screen.position(), (text_position{3, 1}));
}

TEST_F(window_scroll, with_wrapping_off_the_corner_does_not_scroll) {
    screen.set_wrapping(wrapping::off);
    screen.set_text_position(3, 1);
    screen.out_text("abcde");
    EXPECT_EQ(area_row(4), "|abcde|");
    screen.out_text("\n");
    EXPECT_EQ(area_row(3), "|abcde|");
    EXPECT_EQ(area_row(4), "|     |");
}

// The output rules applied one character at a time, as plainly as they can be written, to
// check the screen model's faster writing against.
class reference_screen {
  public:
    void set_window(const text_window& window) {
        window_ = window;
        position_ = text_position{};
        past_edge_ = false;
    }
    void set_position(int row, int column) {
        position_ = text_position{row, column};
        past_edge_ = false;
    }
    void set_wrapping(bool on) {
        wrap_ = on;
        past_edge_ = false;
    }
    void set_colours(int foreground, int background) {
        foreground_ = static_cast<std::uint8_t>(foreground);
        background_ = static_cast<std::uint8_t>(background);
    }
    void out_text(std::string_view text) {
        for (char c : text) {
            bring_into_window();
            if (c == '\n') {
                position_ = text_position{position_.row + 1, 1};
                past_edge_ = false;
                bring_into_window();
            } else if (!past_edge_) {
                cell(position_.row, position_.column) =
                    screen_cell{static_cast<unsigned char>(c), foreground_, background_};
                ++position_.column;
            }
        }
        bring_into_window();
    }
    const screen_cell& at(int row, int column) const {
        return cells_[static_cast<std::size_t>((row - 1) * screen_columns + column - 1)];
    }
    text_position position() const { return position_; }

  private:
    int height() const { return window_.bottom - window_.top + 1; }
    int width() const { return window_.right - window_.left + 1; }
    screen_cell& cell(int row, int column) {
        return cells_[static_cast<std::size_t>((window_.top + row - 2) * screen_columns +
                                               window_.left + column - 2)];
    }
    void bring_into_window() {
        if (position_.column > width()) {
            if (wrap_) {
                position_ = text_position{position_.row + 1, 1};
            } else {
                position_.column = width();
                past_edge_ = true;
            }
        }
        if (position_.row > height()) {
            for (int row = 1; row < height(); ++row) {
                for (int column = 1; column <= width(); ++column) {
                    cell(row, column) = cell(row + 1, column);
                }
            }
            for (int column = 1; column <= width(); ++column) {
                cell(height(), column) = screen_cell{' ', foreground_, background_};
            }
            position_.row = height();
        }
    }

    std::array<screen_cell, screen_rows * screen_columns> cells_{};
    text_window window_;
    text_position position_;
    std::uint8_t foreground_ = 7;
    std::uint8_t background_ = 0;
    bool wrap_ = true;
    bool past_edge_ = false;
};

// Random windows, positions (some outside the window), wrapping and texts with line ends, in
// long sequences, so that a state left by one text (past the edge, say) meets the next.
TEST(screen_model, writes_every_text_as_the_rules_do_one_character_at_a_time) {
    std::mt19937 random(20240611);
    auto between = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int sequence = 0; sequence < 100; ++sequence) {
        screen_model screen;
        reference_screen reference;
        for (int step = 0; step < 50; ++step) {
            switch (between(0, 9)) {
                case 0: {
                    int top = between(1, screen_rows);
                    int left = between(1, screen_columns);
                    text_window window{top, left, between(top, std::min(screen_rows, top + 8)),
                                       between(left, screen_columns)};
                    screen.set_text_window(window.top, window.left, window.bottom, window.right);
                    reference.set_window(window);
                    break;
                }
                case 1: {
                    int row = between(1, 12);
                    int column = between(1, 85);
                    screen.set_text_position(row, column);
                    reference.set_position(row, column);
                    break;
                }
                case 2: {
                    bool on = between(0, 1) == 1;
                    screen.set_wrapping(on ? wrapping::on : wrapping::off);
                    reference.set_wrapping(on);
                    break;
                }
                default: {
                    int foreground = between(0, 15);
                    int background = between(0, 15);
                    screen.set_text_color(static_cast<std::int16_t>(foreground));
                    screen.set_bk_color(background);
                    reference.set_colours(foreground, background);
                    std::string text(static_cast<std::size_t>(between(0, 180)), ' ');
                    for (char& c : text) {
                        c = between(0, 15) == 0 ? '\n' : static_cast<char>(between(32, 126));
                    }
                    screen.out_text(text);
                    reference.out_text(text);
                    break;
                }
            }
            ASSERT_EQ(screen.position(), reference.position())
                << "sequence " << sequence << ", step " << step;
            for (int row = 1; row <= screen_rows; ++row) {
                for (int column = 1; column <= screen_columns; ++column) {
                    if (!(screen.cell(row, column) == reference.at(row, column))) {
                        FAIL() << "sequence " << sequence << ", step " << step
                               << ": cells differ at " << row << ", " << column;
                    }
                }
            }
        }
    }
}

TEST(screen_model, video_mode_resets_window_wrapping_colours_and_clears) {
    screen_model screen;
    screen.set_text_window(5, 5, 10, 10);
    screen.set_wrapping(wrapping::off);
    screen.set_text_color(15);
    screen.out_text("x");
    screen.set_video_mode(video_mode::colour_text);
    EXPECT_EQ(screen.mode(), video_mode::colour_text);
    EXPECT_EQ(screen.window(), text_window{});
    EXPECT_TRUE(screen.wrapping_on());
    EXPECT_EQ(screen.text_color(), 7);
    EXPECT_EQ(screen.row_text(5), padded(""));
}

TEST(screen_model, every_change_is_seen_in_the_generation) {
    screen_model screen;
    auto before = screen.generation();
    screen.out_text("a");
    EXPECT_GT(screen.generation(), before);
}

}  // namespace
}  // namespace pralo
