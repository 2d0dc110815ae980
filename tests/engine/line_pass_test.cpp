#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace pralo {
namespace {

using testing::expect_formats;
using testing::format_text;
using testing::lines_of;
using testing::rules_from;

const std::string c_like = "DELIMITERS:\n; \"\n\nCOMMENTS:\n/* */\n\nKEYWORDS:\nbegin CR\n\n";

TEST(line_pass, copies_lines_unchanged_while_formatting_is_off) {
    expect_formats(
        c_like, {"  x = 1; /*- off */", "\tkeep   this  ", "    begin x", "  /*+ on */  ", "   y"},
        {"x = 1; /*- off */", "\tkeep   this  ", "    begin x", "  /*+ on */  ", "y"});
}

TEST(line_pass, a_comment_that_ends_while_formatting_is_off_is_closed) {
    expect_formats(c_like, {"/*- off", "keep", "*/", "/*+ */", "  x = 1;"},
                   {"/*- off */", "keep", "*/", "/*+ */", "x = 1;"});
    // Still open when formatting comes back: the comment goes on.
    expect_formats(c_like, {"/*- off", "keep", "/*+ on", "  more", "*/ y"},
                   {"/*- off */", "keep", "/*+ on", "/* more */", "/* */ y"});
}

TEST(line_pass, lets_the_later_open_token_of_the_list_decide_the_switch) {
    std::string two_pairs = "DELIMITERS:\n;\n\nCOMMENTS:\n/* */ { }\n";
    expect_formats(two_pairs, {"/*- */", "a {+ } b /*- */", "   c"},
                   {"/*- */", "a {+ } b /*- */", "c"});
    expect_formats(two_pairs, {"/*- */", "a {- } b /*+ */", "   c"},
                   {"/*- */", "a {- } b /*+ */", "   c"});
}

TEST(line_pass, writes_the_carried_parts_of_a_line_that_switched_off_as_carried) {
    run_settings settings;
    settings.start_indent = 4;
    expect_formats(c_like, {"x; begin /*- */ y", "   z"}, {"    x; ", "begin", "/*- */ y", "   z"},
                   settings);
}

TEST(line_pass, formats_only_the_lines_in_range) {
    std::vector<std::string> input;
    std::vector<std::string> expected;
    for (int i = 1; i <= 9; ++i) {
        input.push_back("  line " + std::to_string(i) + " begin x");
        if (i >= 5 && i <= 7) {
            expected.insert(expected.end(), {"line " + std::to_string(i) + " ", "begin", "x"});
        } else {
            expected.push_back(input.back());
        }
    }
    run_settings settings;
    settings.start_line = 5;
    settings.stop_line = 7;
    expect_formats(c_like, input, expected, settings);
}

TEST(line_pass, copies_an_unformatted_line_byte_for_byte) {
    const char bytes[] = "\t a\0b \xE9\xFF\x01  \t";
    std::string odd_line(bytes, sizeof bytes - 1);
    std::string input = "x\n" + odd_line + "\n";
    run_settings settings;
    settings.start_line = 3;
    EXPECT_EQ(format_text(rules_from(c_like), input, settings), input);
}

TEST(line_pass, places_the_comment_of_an_unformatted_line) {
    run_settings settings;
    settings.stop_line = 1;
    expect_formats(c_like + "GENERAL:\nCO 14\n", {"  a; /* k */", "\tb; /* k */"},
                   {"a;     /* k */", "\tb;    /* k */"}, settings);
}

}  // namespace
}  // namespace pralo
