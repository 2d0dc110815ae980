#include "console/terminal_keyboard.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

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

// The codes get_key gives for a script, up to the 'x' typed last.
std::vector<int> codes_for(const std::function<void(scripted_terminal&)>& script) {
    screen_model screen;
    scripted_terminal display;
    terminal_keyboard keys(display, screen, [] { return std::chrono::steady_clock::time_point{}; });
    script(display);
    display.press('x');
    std::vector<int> codes;
    do {
        codes.push_back(keys.get_key());
    } while (codes.back() != 'x');
    return codes;
}

TEST(terminal_keyboard_escape, only_a_lone_escape_gives_the_escape_code) {
    struct escape_case {
        const char* name;
        std::function<void(scripted_terminal&)> script;
        std::vector<int> codes;
    };
    const std::vector<escape_case> cases = {
        {"lone ESC", [](scripted_terminal& t) { t.press(key::escape); }, {key::escape, 'x'}},
        {"ESC, then b after a pause",
         [](scripted_terminal& t) {
             t.press(key::escape);
             t.press('b');
         },
         {key::escape, 'b', 'x'}},
        {"two lone ESCs",
         [](scripted_terminal& t) {
             t.press(key::escape);
             t.press(key::escape);
         },
         {key::escape, key::escape, 'x'}},
        {"Alt-b",
         [](scripted_terminal& t) {
             t.send(
                 "\x1b"
                 "b");
         },
         {'x'}},
        {"Alt-[", [](scripted_terminal& t) { t.send("\x1b["); }, {'x'}},
        {"unknown Home, CSI form", [](scripted_terminal& t) { t.send("\x1b[H"); }, {'x'}},
        {"unknown Home, SS3 form", [](scripted_terminal& t) { t.send("\x1bOH"); }, {'x'}},
        {"CSI with parameters", [](scripted_terminal& t) { t.send("\x1b[1;5H"); }, {'x'}},
        {"CSI with parameters and a tilde",
         [](scripted_terminal& t) { t.send("\x1b[15;2~"); },
         {'x'}},
        {"Alt and an unknown cursor key",
         [](scripted_terminal& t) { t.send("\x1b\x1b[A"); },
         {'x'}},
        {"Alt-ESC", [](scripted_terminal& t) { t.send("\x1b\x1b"); }, {'x'}},
        {"Alt and a known function key",
         [](scripted_terminal& t) {
             t.press(key::escape);
             t.press_extended(scan::f1, arrival::with_previous);
         },
         {'x'}},
        {"Alt and a character without a code",
         [](scripted_terminal& t) {
             t.press(key::escape);
             t.press_unmapped(arrival::with_previous);
         },
         {'x'}},
        {"a sequence, then a key typed after it",
         [](scripted_terminal& t) {
             t.send("\x1b[H");
             t.press('b');
         },
         {'b', 'x'}},
        {"a sequence cut short by Enter",
         [](scripted_terminal& t) { t.send("\x1b[1\r"); },
         {key::enter, 'x'}},
        {"a sequence cut short by a lone ESC",
         [](scripted_terminal& t) { t.send("\x1b[1\x1b"); },
         {key::escape, 'x'}},
    };
    for (const escape_case& c : cases) {
        EXPECT_EQ(codes_for(c.script), c.codes) << c.name;
    }
}

TEST_F(terminal_keyboard_test, an_escape_sequence_during_a_run_is_no_waiting_key) {
    display.send(
        "\x1b"
        "b");
    EXPECT_FALSE(keys.key_waiting());
    now += terminal_keyboard::key_check_interval;
    display.send("\x1b[1;2H");
    EXPECT_FALSE(keys.key_waiting());
    now += terminal_keyboard::key_check_interval;
    display.press(key::escape);
    EXPECT_TRUE(keys.key_waiting());
    EXPECT_EQ(keys.get_key(), key::escape);
}

TEST_F(terminal_keyboard_test, a_resize_within_a_sequence_is_kept) {
    display.press(key::escape);
    display.resize(video_config{30, 100, 256}, arrival::with_previous);
    display.press('b', arrival::with_previous);
    display.press('x');
    EXPECT_EQ(keys.get_key(), 'x');
    EXPECT_EQ(display.whole_draws(), 2) << "the first draw and the one after the resize";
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
