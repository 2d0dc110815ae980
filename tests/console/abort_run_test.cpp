#include "console/abort_run.h"

#include <gtest/gtest.h>

#include "console/screen.h"

namespace pralo {
namespace {

std::string padded(std::string text) {
    text.resize(50, ' ');
    return text;
}

// Stops before its key is taken, so that a test sees the screen end_run waits on.
class watching_keyboard : public keyboard {
  public:
    explicit watching_keyboard(const screen_model& screen) : screen_(screen) {}
    int get_key() override {
        seen = screen_.rows();
        ++keys_taken;
        return 'x';
    }
    bool key_waiting() override { return true; }
    std::vector<std::string> seen;
    int keys_taken = 0;

  private:
    const screen_model& screen_;
};

struct end_case {
    int code;
    int status;
    const char* above_prompt;
};

void PrintTo(const end_case& c, std::ostream* out) {
    *out << "code " << c.code;
}

class end_run_test : public ::testing::TestWithParam<end_case> {};

TEST_P(end_run_test, shows_the_prompt_waits_for_a_key_and_clears_the_screen) {
    screen_model screen;
    screen.set_video_mode(video_mode::colour_text);
    message_line(screen, "earlier", 0, 15);
    screen.display_cursor(false);
    watching_keyboard keys(screen);
    EXPECT_EQ(end_run(screen, keys, GetParam().code), GetParam().status);
    EXPECT_EQ(keys.keys_taken, 1);
    ASSERT_EQ(keys.seen.size(), 25U);
    EXPECT_EQ(keys.seen[23].substr(2, 50),
              padded("Press any key to return to the operating system"));
    EXPECT_EQ(keys.seen[22].substr(2, 50), padded(GetParam().above_prompt));
    EXPECT_EQ(screen.mode(), video_mode::start_up);
    EXPECT_TRUE(screen.cursor_shown());
    for (const std::string& row : screen.rows()) {
        EXPECT_EQ(row, std::string(80, ' '));
    }
}

INSTANTIATE_TEST_SUITE_P(codes, end_run_test,
                         ::testing::Values(end_case{normal_end, 0, "earlier"},
                                           end_case{user_interrupt, 3, "User Interrupt"},
                                           end_case{template_error, 3, "earlier"}),
                         [](const auto& info) {
                             return "code_" + std::to_string(info.param.code);
                         });

TEST(end_run, a_user_interrupt_keeps_the_earlier_message_above_it) {
    screen_model screen;
    message_line(screen, "earlier", 0, 15);
    watching_keyboard keys(screen);
    end_run(screen, keys, user_interrupt);
    EXPECT_EQ(keys.seen[21].substr(2, 50), padded("earlier"));
}

}  // namespace
}  // namespace pralo
