#include "console/terminal_keyboard.h"

#include <gtest/gtest.h>

#include "console/scripted_terminal.h"

namespace pralo {
namespace {

using namespace std::chrono_literals;

class terminal_keyboard_test : public ::testing::Test {
  protected:
    std::chrono::steady_clock::time_point now{};
    screen_model screen;
    scripted_terminal display;
    terminal_keyboard keys{display, screen, [this] { return now; }};
};

TEST_F(terminal_keyboard_test, draws_the_screen_before_it_waits) {
    screen.out_text("ready");
    display.press('a');
    EXPECT_EQ(keys.get_key(), 'a');
    ASSERT_EQ(display.draws(), 1);
    EXPECT_EQ(display.shown()[0].substr(0, 5), "ready");
}

TEST_F(terminal_keyboard_test, a_waiting_key_stays_waiting_and_nothing_is_drawn) {
    EXPECT_FALSE(keys.key_waiting());
    display.press(key::escape);
    screen.out_text("changed");
    now += terminal_keyboard::key_check_interval;
    EXPECT_TRUE(keys.key_waiting());
    EXPECT_TRUE(keys.key_waiting());
    EXPECT_EQ(display.draws(), 0);
    EXPECT_EQ(keys.get_key(), key::escape);
    EXPECT_FALSE(keys.key_waiting());
}

TEST_F(terminal_keyboard_test, the_terminal_is_asked_for_a_key_at_most_once_per_interval) {
    display.press('a');
    EXPECT_TRUE(keys.key_waiting()) << "the first test asks at once";
    EXPECT_EQ(keys.get_key(), 'a');
    display.press('b');
    now += terminal_keyboard::key_check_interval - 1ms;
    EXPECT_FALSE(keys.key_waiting());
    now += 1ms;
    EXPECT_TRUE(keys.key_waiting());
    EXPECT_EQ(keys.get_key(), 'b');
    EXPECT_EQ(display.draws(), 0);
}

TEST_F(terminal_keyboard_test, a_function_key_gives_zero_then_its_scan_code) {
    display.press_extended(scan::f3);
    display.press(key::backspace);
    EXPECT_EQ(keys.get_key(), 0);
    EXPECT_EQ(keys.get_key(), scan::f3);
    EXPECT_EQ(keys.get_key(), key::backspace);
}

TEST_F(terminal_keyboard_test, refreshes_at_most_once_per_interval) {
    keys.refresh_if_due();
    EXPECT_EQ(display.draws(), 1);
    screen.out_text("a");
    now += 5ms;
    keys.refresh_if_due();
    EXPECT_EQ(display.draws(), 1);
    now += terminal_keyboard::refresh_interval;
    keys.refresh_if_due();
    EXPECT_EQ(display.draws(), 2);
    now += 1s;
    keys.refresh_if_due();
    EXPECT_EQ(display.draws(), 2) << "nothing changed";
}

TEST_F(terminal_keyboard_test, a_resize_draws_everything_again) {
    display.resize(video_config{30, 100, 256});
    display.press('x');
    EXPECT_EQ(keys.get_key(), 'x');
    EXPECT_EQ(display.draws(), 2);
    EXPECT_EQ(display.whole_draws(), 2);
    ASSERT_EQ(display.shown().size(), 25U);
    EXPECT_EQ(display.shown()[0].size(), 80U);
}

TEST_F(terminal_keyboard_test, a_display_of_24_rows_shows_the_first_24) {
    scripted_terminal short_display(video_config{24, 80, 256});
    terminal_keyboard short_keys(short_display, screen, [this] { return now; });
    screen.set_text_position(24, 1);
    screen.out_text("last");
    short_keys.refresh();
    ASSERT_EQ(short_display.shown().size(), 24U);
    EXPECT_EQ(short_display.shown()[23].substr(0, 4), "last");
}

}  // namespace
}  // namespace pralo
