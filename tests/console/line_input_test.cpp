#include "console/line_input.h"

#include <gtest/gtest.h>

#include "console/screen.h"

namespace pralo {
namespace {

class line_input_test : public ::testing::Test {
  protected:
    void SetUp() override { message_prompt(screen, "View File   : ", 0, 15); }
    std::string prompt_row() const { return screen.row_text(24).substr(2, 30); }
    screen_model screen;
    scripted_keyboard keys;
};

TEST_F(line_input_test, echoes_at_the_cursor_and_gives_the_line_without_its_end) {
    keys.type("a.txt\r");
    EXPECT_EQ(get_line(screen, keys, 31), "a.txt");
    EXPECT_EQ(prompt_row(), "View File   : a.txt           ");
    EXPECT_EQ(keys.keys_left(), 0U);
}

TEST_F(line_input_test, backspace_takes_back_the_last_character) {
    keys.type("abc");
    keys.press(key::backspace);
    keys.press(key::backspace);
    keys.type("x");
    keys.press_extended(scan::left);
    keys.press(key::escape);
    keys.press(key::enter);
    EXPECT_EQ(get_line(screen, keys, 31), "ax");
    EXPECT_EQ(prompt_row(), "View File   : ax              ");
}

TEST_F(line_input_test, backspace_on_an_empty_line_leaves_the_prompt) {
    keys.press(key::backspace);
    keys.press(key::enter);
    EXPECT_EQ(get_line(screen, keys, 31), "");
    EXPECT_EQ(prompt_row(), "View File   :                 ");
}

TEST_F(line_input_test, characters_past_the_capacity_are_neither_kept_nor_shown) {
    keys.type("abcdef\r");
    EXPECT_EQ(get_line(screen, keys, 4), "abcd");
    EXPECT_EQ(prompt_row(), "View File   : abcd            ");
}

}  // namespace
}  // namespace pralo
