// Formatting with a REGIONS section: every pass sees the code of a line only.
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace pralo {
namespace {

using testing::expect_formats;

// Formats `input` to `expected`, and `expected` to itself.
void expect_stable_formats(const std::string& template_text, const std::vector<std::string>& input,
                           const std::vector<std::string>& expected) {
    expect_formats(template_text, input, expected);
    expect_formats(template_text, expected, expected);
}

const std::string c_like =
    "DELIMITERS:\n{ }\n( ) ; ,\n\n"
    "COMMENTS:\n/* */\n\n"
    "BLOCKS:\n{ 2 } 2\n\n"
    "KEYWORDS:\n{\n} 1 <\n\n"
    "GENERAL:\nAI 4\n\n"
    "REGIONS:\nSTRING \" \" ESCAPE \\\nSTRING ' ' ESCAPE \\\nLINE //\nBLOCK /* */\n"
    "VERBATIM #\nSWITCH /*pralo\n";

TEST(region_pass, no_block_token_counts_inside_literals_comments_or_verbatim_lines) {
    expect_stable_formats(
        c_like,
        {"f() {", "a = '{'; b = \"}\\\"{\";", "/* { */ c; // {", "/* don't */ if (x) {",
         "#define OPEN {", "d;", "}", "}", "e;"},
        {"f() {", "    a = '{'; b = \"}\\\"{\";", "    /* { */ c; // {", "    /* don't */ if (x) {",
         "#define OPEN {", "        d;", "    }", "}", "e;"});
}

TEST(region_pass, a_line_that_opens_a_comment_keeps_its_keywords_and_the_comment_moves_whole) {
    expect_stable_formats(c_like,
                          {"if (a) {", "} else {  /* two", "             lines */", "b;", "  /*",
                           "   * star", "   */", "}"},
                          {"if (a) {", "} else {  /* two", "             lines */", "    b;",
                           "    /*", "     * star", "     */", "}"});
    // Moved left as far as the first line, but never past the margin.
    expect_formats(c_like, {"        /* a", "  b", "          c */", "x;"},
                   {"/* a", "b", "  c */", "x;"});
}

TEST(region_pass, a_comment_token_inside_a_literal_opens_no_comment) {
    expect_stable_formats(c_like, {"s = \"/*\";", "{", "t = '/*';", "}"},
                          {"s = \"/*\";", "{", "    t = '/*';", "}"});
}

TEST(region_pass, lines_inside_a_literal_and_verbatim_lines_are_copied_as_written) {
    const std::string lines_template =
        "DELIMITERS:\n{ }\n\nBLOCKS:\n{ 2 } 2\n\nKEYWORDS:\n{\n} 1 <\n\nGENERAL:\nAI 2\n\n"
        "REGIONS:\nSTRING \" \" LINES\nVERBATIM #\n";
    expect_stable_formats(lines_template,
                          {"{", "   s = \"a  ", "   { b  ", "c\" {", "x", "}", "  # keep  ",
                           "  #  go on \\", "      { too", "}"},
                          {"{", "  s = \"a  ", "   { b  ", "c\" {", "    x", "  }", "  # keep  ",
                           "  #  go on \\", "      { too", "}"});
}

TEST(region_pass, switch_comments_count_only_inside_comments) {
    expect_stable_formats(
        c_like,
        {"{", "s = \"/*pralo-\";", "x;", "/*pralo- */", "   kept  ;", "/*pralo+ */", "y;", "}"},
        {"{", "    s = \"/*pralo-\";", "    x;", "    /*pralo- */", "   kept  ;", "/*pralo+ */",
         "    y;", "}"});
}

TEST(region_pass, comment_column_and_case_act_on_comments_of_both_kinds) {
    const std::string commented = c_like + "\nGENERAL:\nAI 4\nCO 20 uc\n";
    expect_stable_formats(commented,
                          {"a = \"x\"; // note", "/* whole */ b = \"low\";", "c; /* one */ d;",
                           "e; /* goes", "on */ f;"},
                          {"a = \"x\";     // NOTE", "/* WHOLE */ b = \"low\";",
                           "c;      /* ONE */ d;", "e; /* GOES", "ON */ f;"});
}

TEST(region_pass, no_keyword_joins_a_line_that_ends_in_a_comment) {
    const std::string joining =
        "DELIMITERS:\n;\n\nKEYWORDS:\nthen CA\n\nGENERAL:\nAI 2\n\n"
        "REGIONS:\nLINE --\nBLOCK { }\n";
    expect_stable_formats(joining, {"if a -- why", "then b;", "if c { note }", "then d;"},
                          {"if a -- why", "then b;", "if c { note } then", "d;"});
}

TEST(region_pass, a_split_piece_is_read_again_from_code) {
    const std::string splitting =
        "DELIMITERS:\n;\n\nBLOCKS:\nbegin 2 end 1\n\nKEYWORDS:\nbegin CR\nend CB\n\n"
        "GENERAL:\nAI 2\n\nREGIONS:\nSTRING ' '\nBLOCK { }\n";
    // The blank before a split stays behind, as it does without regions.
    expect_formats(splitting, {"x; begin s := 'end'; { end } end; y;"},
                   {"x; ", "begin", "  s := 'end'; { end } ", "end; y;"});
}

TEST(region_pass, lines_outside_the_range_are_read_for_what_they_leave_open) {
    run_settings settings;
    settings.start_line = 3;
    // Copied lines move no indentation, but the brace inside the comment would.
    expect_formats(c_like, {"{ s = \"a\\", "  { b\"; /* c", "  { d */", "  e;", "}"},
                   {"{ s = \"a\\", "  { b\"; /* c", "  { d */", "e;", "}"}, settings);
}

TEST(region_pass, a_tab_inside_a_line_stays_and_still_cuts_tokens) {
    const std::string plain =
        "DELIMITERS:\n;\n\nBLOCKS:\nbegin 2 end 2\n\nKEYWORDS:\nbegin\nend 1 <\n\nGENERAL:\nAI 2\n";
    expect_formats(plain, {"\tbegin\tx := 'a\tb\x01';", "end\t;\t"},
                   {"begin\tx := 'a\tb\x01';", "end\t;"});
}

}  // namespace
}  // namespace pralo
