#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace pralo {
namespace {

using testing::lines_of;
using testing::recording_console;
using testing::rules_from;

std::vector<std::string> echoes_of(const std::string& template_text, const std::string& input,
                                   const run_settings& settings, std::string* output = nullptr) {
    format_rules rules = rules_from(template_text);
    string_source source(input);
    text_reader reader(source);
    string_sink out;
    recording_console console;
    fixed_clock clock;
    format_source(rules, reader, input.size(), out, settings, console, clock);
    if (output != nullptr) {
        *output = out.text;
    }
    return console.echoes;
}

const std::string c_like = "DELIMITERS:\n;\n\nCOMMENTS:\n/* */\n\nKEYWORDS:\nbegin CR\n\n";

TEST(emit_held_line, echoes_each_line_one_late_with_the_number_before) {
    std::vector<std::string> expected = {"   0 :  ", "   0 : a; ", "   0 : begin",
                                         "   1 : b", "   2 :  ",   "   2 : c"};
    EXPECT_EQ(echoes_of(c_like, "a; begin b\n\nc\n", {}), expected);
}

TEST(emit_held_line, echoes_only_while_formatting_is_on_and_in_range) {
    run_settings settings;
    settings.start_line = 2;
    settings.stop_line = 3;
    std::vector<std::string> expected = {"   1 : l1", "   2 : l2"};
    EXPECT_EQ(echoes_of(c_like, "l1\nl2\nl3\nl4\n", settings), expected);
    expected = {"   0 :  ", "   2 : b; /*- */", "   3 : c /*+ */", "   3 : d"};
    EXPECT_EQ(echoes_of(c_like, "a\nb; /*- */\nc /*+ */\nd\n", {}), expected);
}

TEST(emit_held_line, echoes_a_line_before_its_comment_is_placed) {
    run_settings settings;
    settings.header = false;
    std::string output;
    std::vector<std::string> echoes =
        echoes_of(c_like + "GENERAL:\nCO 14\n", "a; /* k */\n", settings, &output);
    EXPECT_EQ(echoes.back(), "   0 : a; /* k */");
    EXPECT_EQ(output, "a;     /* k */\n");
}

TEST(emit_held_line, builds_no_echo_for_a_console_that_wants_none) {
    class counting_console : public silent_console {
      public:
        void echo(std::string_view) override { ++echoes; }
        int echoes = 0;
    } console;
    format_rules rules = rules_from(c_like);
    string_source source("a\nb\n");
    text_reader reader(source);
    string_sink out;
    fixed_clock clock;
    format_source(rules, reader, 4, out, {}, console, clock);
    EXPECT_EQ(console.echoes, 0);
    EXPECT_NE(out.text.find("\na\nb\n"), std::string::npos);
}

}  // namespace
}  // namespace pralo
