// Group alignment: a run of lines aligned at once, so that a second run changes nothing.
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace pralo {
namespace {

using testing::expect_formats;

const std::string grouped =
    "DELIMITERS:\n{ }\n; ,\n\nBLOCKS:\n{ 2 } 2\n\nKEYWORDS:\n{\n} 1 <\n\n"
    "GENERAL:\nAI 4\nGA = :=\n\n"
    "REGIONS:\nSTRING \" \" ESCAPE \\\nLINE //\n";

TEST(group_alignment, a_run_of_lines_aligns_at_one_blank_after_its_longest_left_side) {
    const std::vector<std::string> expected = {"{",
                                               "    a      =1;",
                                               "    longer = \"=\";",
                                               "    b[i]   = 2;  // = here counts no more",
                                               "    if (a == b) c += 1;",
                                               "    x = 3;",
                                               "    {",
                                               "        y   := 4;",
                                               "        yyy := 5;",
                                               "        z    = 6;",
                                               "    }",
                                               "}"};
    // The blanks before each token are set anew, those after it kept; "==" and "+=" hold no "=",
    // and a line without the token, another indentation or another token ends the run; a line on
    // its own keeps its blanks.
    expect_formats(
        grouped,
        {"{", "a=1;", "longer      = \"=\";", "b[i] = 2;  // = here counts no more",
         "if (a == b) c += 1;", "x = 3;", "{", "y:= 4;", "yyy := 5;", "z    = 6;", "}", "}"},
        expected);
    expect_formats(grouped, expected, expected);
}

TEST(group_alignment, a_line_that_leaves_a_bracket_open_joins_no_run) {
    // The line inside the bracket took its column from the line as it stood.
    std::string with_brackets = grouped;
    with_brackets.replace(with_brackets.find("GA = :="), 7, "GA = :=\nBR ( ) align");
    const std::vector<std::string> expected = {"a = 1;", "res = f(b,", "        c);", "dd = 2;",
                                               "e  = 3;"};
    expect_formats(with_brackets, {"a = 1;", "res = f(b,", "c);", "dd = 2;", "e = 3;"}, expected);
    expect_formats(with_brackets, expected, expected);
}

TEST(group_alignment, of_tokens_that_begin_at_one_place_the_one_listed_first_counts) {
    // "then" holds "th": listed first, "th" is the token of both lines, which form a run.
    const std::vector<std::string> input = {"a then b;", "ccc th d;"};
    expect_formats("DELIMITERS:\n;\n\nGENERAL:\nGA th then\n", input, {"a   then b;", "ccc th d;"});
    expect_formats("DELIMITERS:\n;\n\nGENERAL:\nGA then th\n", input, input);
    // The first place counts before the order of the list.
    expect_formats("DELIMITERS:\n;\n\nGENERAL:\nGA := =\n", {"x = a := b;", "yyy = c;"},
                   {"x   = a := b;", "yyy = c;"});
}

TEST(group_alignment, lines_waiting_for_their_run_are_written_at_an_interrupt_and_the_end) {
    format_rules rules = testing::rules_from(grouped);
    string_source source("a = 1;\nbb = 2;\nccc = 3;\n");
    text_reader reader(source);
    string_sink out;
    testing::recording_console console;
    console.interrupt_at_line = 3;
    fixed_clock clock;
    run_settings settings;
    settings.header = false;
    run_report report = format_source(rules, reader, 0, out, settings, console, clock);
    EXPECT_EQ(report.result, run_result::interrupted);
    // The second line is still held when the run stops; the first, alone, keeps its blanks.
    EXPECT_EQ(out.text, "a = 1;\n");
    EXPECT_EQ(testing::format_text(rules, "a = 1;\nbb = 2;\n"), "a  = 1;\nbb = 2;\n");
}

}  // namespace
}  // namespace pralo
