#include "console/screen.h"

#include <gtest/gtest.h>

#include <string>

namespace pralo {
namespace {

// One row of the message area, columns 3 to 78.
std::string area_row(const screen_model& screen, int row) {
    return screen.row_text(row).substr(2, 76);
}

std::string padded(std::string text, std::size_t width = 76) {
    text.resize(width, ' ');
    return text;
}

TEST(print_at, writes_in_the_given_colours_and_puts_the_old_ones_back) {
    screen_model screen;
    screen.set_text_color(5);
    screen.set_bk_color(1);
    print_at(screen, "hi", 3, 4, 2, 15);
    EXPECT_EQ(screen.cell(3, 4), (screen_cell{'h', 15, 2}));
    EXPECT_EQ(screen.text_color(), 5);
    EXPECT_EQ(screen.bk_color(), 1);
    EXPECT_EQ(screen.position(), (text_position{3, 6}));
}

TEST(message_line, shows_the_newest_message_on_row_24_and_moves_older_ones_up) {
    screen_model screen;
    message_line(screen, "first", 0, 15);
    message_line(screen, "second", 0, 15);
    EXPECT_EQ(area_row(screen, 23), padded("first"));
    EXPECT_EQ(area_row(screen, 24), padded("second"));
    EXPECT_EQ(screen.cell(24, 3), (screen_cell{'s', 15, 0}));
    EXPECT_EQ(screen.window(), text_window{});
    EXPECT_EQ(screen.position(), (text_position{24, 78}));
}

TEST(message_line, nine_messages_leave_the_last_eight) {
    screen_model screen;
    for (int i = 1; i <= 9; ++i) {
        message_line(screen, "message " + std::to_string(i), 0, 15);
    }
    for (int row = 17; row <= 24; ++row) {
        EXPECT_EQ(area_row(screen, row), padded("message " + std::to_string(row - 15)));
    }
    EXPECT_EQ(screen.row_text(16), std::string(80, ' '));
}

TEST(message_line, leaves_the_columns_outside_the_area_alone) {
    screen_model screen;
    for (int row = 16; row <= 25; ++row) {
        print_at(screen, "|", row, 2, 0, 7);
        print_at(screen, "|", row, 79, 0, 7);
    }
    message_line(screen, std::string(100, 'x'), 0, 15);
    for (int row = 16; row <= 25; ++row) {
        EXPECT_EQ(screen.cell(row, 2).character, '|');
        EXPECT_EQ(screen.cell(row, 79).character, '|');
    }
}

TEST(message_line, a_message_of_75_characters_does_not_scroll_further) {
    screen_model screen;
    std::string text(75, 'a');
    message_line(screen, text, 0, 15);
    EXPECT_EQ(area_row(screen, 24), text + " ");
    EXPECT_EQ(area_row(screen, 23), padded(""));
}

TEST(message_line, a_message_of_76_characters_scrolls_once_more) {
    screen_model screen;
    std::string text(76, 'a');
    message_line(screen, text, 0, 15);
    EXPECT_EQ(area_row(screen, 23), text);
    EXPECT_EQ(area_row(screen, 24), padded(""));
}

TEST(message_line, a_longer_message_continues_on_the_new_bottom_row) {
    screen_model screen;
    message_line(screen, std::string(76, 'a') + "bc", 0, 15);
    EXPECT_EQ(area_row(screen, 23), std::string(76, 'a'));
    EXPECT_EQ(area_row(screen, 24), padded("bc"));
}

TEST(message_line, with_wrapping_off_only_a_line_end_scrolls) {
    screen_model screen;
    message_line(screen, "before", 0, 15);
    screen.set_wrapping(wrapping::off);
    message_line(screen, "over", 0, 15);
    EXPECT_EQ(area_row(screen, 24), padded("overre"));
    message_line(screen, "line\n", 0, 15);
    EXPECT_EQ(area_row(screen, 23), padded("linere"));
    EXPECT_EQ(area_row(screen, 24), padded(""));
}

TEST(message_prompt, leaves_the_window_on_the_area_and_the_position_after_the_text) {
    screen_model screen;
    message_prompt(screen, "Rename File : ", 0, 15);
    EXPECT_EQ(screen.window(), message_area);
    EXPECT_EQ(screen.position(), (text_position{8, 15}));
    EXPECT_EQ(area_row(screen, 24), padded("Rename File : "));
}

TEST(draw_frame, draws_bars_lines_and_the_first_message_in_the_frame_colour) {
    screen_model screen;
    draw_frame(screen, 4);
    const std::string bar(79, '\xdb');
    for (int row : {1, 14, 25}) {
        EXPECT_EQ(screen.row_text(row), bar + " ") << row;
    }
    for (int row = 2; row <= 24; ++row) {
        if (row == 14) {
            continue;
        }
        EXPECT_EQ(screen.cell(row, 1), (screen_cell{219, 4, 4})) << row;
        EXPECT_EQ(screen.cell(row, 79), (screen_cell{219, 4, 4})) << row;
        EXPECT_EQ(screen.cell(row, 80).character, ' ') << row;
    }
    for (int row : {4, 12, 16}) {
        EXPECT_EQ(screen.row_text(row).substr(1, 77), std::string(77, '\xcd')) << row;
        EXPECT_EQ(screen.cell(row, 40), (screen_cell{205, 15, 4})) << row;
    }
    EXPECT_EQ(area_row(screen, 24),
              padded("Enter filenames then press <ESC> to initiate formatting..."));
    EXPECT_EQ(screen.row_text(15).substr(3, 73),
              "F1: List Directory     F2: Rename     F3: Copy     F4: Delete    F5: View");
}

TEST(screen_messages, are_message_lines_in_bright_white_on_black) {
    screen_model screen;
    screen_messages messages(screen);
    message_sink& sink = messages;
    sink.message("Warning");
    EXPECT_EQ(area_row(screen, 24), padded("Warning"));
    EXPECT_EQ(screen.cell(24, 3), (screen_cell{'W', 15, 0}));
}

TEST(visible_field_text, keeps_the_end_of_a_text_too_long_for_its_row) {
    EXPECT_EQ(visible_field_text("short"), "short");
    std::string text = std::string(10, 'a') + std::string(58, 'b');
    EXPECT_EQ(visible_field_text(text), std::string(58, 'b'));
}

}  // namespace
}  // namespace pralo
