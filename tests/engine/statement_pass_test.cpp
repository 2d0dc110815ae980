// Continued lines: comment middles, statements that go on, unclosed brackets, labels one
// step in, sections of declarations and the detected indent step.
#include <gtest/gtest.h>

#include "engine/indent_detection.h"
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

std::string c_like(const std::string& general, const std::string& comment = "BLOCK /* */") {
    return "DELIMITERS:\n{ }\n( ) ; ,\n\n"
           "BLOCKS:\n{ 2 } 2\n\n"
           "KEYWORDS:\n{\n} 1 <\ncase 1 <\ndefault: 1 <\n\n"
           "GENERAL:\nAI 4\n" +
           general + (general.empty() || general.back() == '\n' ? "\n" : "\n\n") +
           "REGIONS:\nSTRING \" \" ESCAPE \\\nSTRING ' ' ESCAPE \\\nLINE //\n" + comment +
           "\nVERBATIM #\n";
}

const std::string statements = "ST ; { } , :\nSB ) else do\nIF if\n";

TEST(statement_pass, a_comment_middle_stands_one_column_right_of_the_open) {
    const std::string tpl = c_like("", "BLOCK /* */ MIDDLE *");
    // The open after code and a "/*" inside a string before it; text lines stand at least
    // under the first line's text, further right when written so.
    expect_stable_formats(tpl,
                          {"{", "s = \"/*\"; /* one", "* two", "text", "                    deeper",
                           "*/", "/*", "*", "plain", "*/", "}"},
                          {"{", "    s = \"/*\"; /* one", "               * two",
                           "                 text", "                        deeper",
                           "               */", "    /*", "     *", "    plain", "     */", "}"});
    // Without MIDDLE every interior line keeps its offset from the comment's first line.
    expect_formats(c_like(""), {"{", "/* one", "* two", "*/", "}"},
                   {"{", "    /* one", "    * two", "    */", "}"});
}

TEST(statement_pass, a_body_without_braces_ends_after_its_one_statement_however_deep) {
    expect_stable_formats(
        c_like(statements),
        {"f()", "{", "if (a)", "if (b)", "x;", "y;", "for (;;)", "while (c)", "z();", "do", "w++;",
         "while (w);", "}"},
        {"f()", "{", "    if (a)", "        if (b)", "            x;", "    y;", "    for (;;)",
         "        while (c)", "            z();", "    do", "        w++;", "    while (w);", "}"});
}

TEST(statement_pass, an_else_stands_at_its_if_and_braces_of_their_own_are_no_continuation) {
    expect_stable_formats(
        c_like(statements),
        {"{", "if (a)", "if (b)", "x;", "else", "y;", "else if (c)", "z;", "else", "v;", "if (d)",
         "{", "u;", "}", "else", "t;", "}"},
        {"{", "    if (a)", "        if (b)", "            x;", "        else", "            y;",
         "    else if (c)", "        z;", "    else", "        v;", "    if (d)", "    {",
         "        u;", "    }", "    else", "        t;", "}"});
}

TEST(statement_pass, a_wrapped_statement_takes_one_step_and_lists_and_the_margin_none) {
    // A comment or a preprocessor line between changes nothing; the outer level holds
    // declarations that run over lines, and a list inside braces goes on after its commas.
    expect_stable_formats(
        c_like(statements),
        {"static int", "f(void)", "{", "int t = a +  // sum", "#if X", "b +", "#endif", "c;",
         "int v[] = {", "1,", "2", "};", "}"},
        {"static int", "f(void)", "{", "    int t = a +  // sum", "#if X", "        b +", "#endif",
         "        c;", "    int v[] = {", "        1,", "        2", "    };", "}"});
}

TEST(statement_pass, lines_inside_a_bracket_align_after_it_or_take_one_step) {
    const std::string aligned = c_like(statements + "BR ( ) [ ] align");
    expect_stable_formats(
        aligned,
        {"{", "f(a, g(b,", "c),", "\"(\" /* ( */,", "d[1,", "2]);", "h(", "e,", "k", ");", "x;",
         "}"},
        {"{", "    f(a, g(b,", "           c),", "      \"(\" /* ( */,", "      d[1,",
         "        2]);", "    h(", "        e,", "        k", "    );", "    x;", "}"});
    const std::string stepped = c_like(statements + "BR ( ) [ ] step");
    expect_stable_formats(stepped, {"{", "if (a &&", "b)", "x;", "y;", "}"},
                          {"{", "    if (a &&", "        b)", "        x;", "    y;", "}"});
}

// Brackets of one byte are told by the byte, longer ones by the pairs in their order, and
// more than four bracket bytes are searched for one by one; each way gives the same columns.
TEST(statement_pass, brackets_of_any_length_and_number_are_noted_in_the_order_of_the_pairs) {
    struct bracket_case {
        std::string brackets;
        std::vector<std::string> input;
        std::vector<std::string> expected;
    };
    const std::vector<bracket_case> cases = {
        // "(*" is tried before "(", and the "*" of "*)" begins no bracket of its own.
        {"BR (* *) ( ) [ ] align",
         {"{", "f((*a,", "b*), (c,", "d));", "g(*p,", "q);", "}"},
         {"{", "    f((*a,", "        b*), (c,", "              d));", "    g(*p,", "       q);",
          "}"}},
        // A byte that both opens and closes opens, as its open is tried first.
        {"BR | | ( ) align",
         {"{", "x = |a,", "b| + f(|c|,", "d);", "}"},
         {"{", "    x = |a,", "         b| + f(|c|,", "                   d);", "}"}},
        {"BR ( ) [ ] { } < > align",
         {"{", "t<a,", "b> v[2] = {1,", "2};", "f(x, [y,", "z]);", "}"},
         {"{", "    t<a,", "      b> v[2] = {1,", "                 2};", "    f(x, [y,",
          "          z]);", "}"}},
    };
    for (const bracket_case& one : cases) {
        SCOPED_TRACE(one.brackets);
        expect_formats(c_like(statements + one.brackets), one.input, one.expected);
    }
}

// Brackets of one byte wait until their line is done, and only those it leaves open are
// noted; with a longer pair beside them, that never occurs, each bracket is noted where it
// stands. Both ways give the same columns, over lines deeper than the opens a line may hold
// before they are noted and over closes of brackets that earlier lines opened.
TEST(statement_pass, brackets_a_line_closes_again_are_noted_as_if_noted_one_by_one) {
    const std::vector<std::string> pieces = {
        "(",  ")",  "[",   "]",   "((((((", ")))",   "]]",      "x",    " ",   "   ",
        ",",  ";",  "{",   "}",   "if",     "\"(\"", "/* ( */", "// (", "\"a", "b)\"",
        "f(", "a[", "));", "]);", "else",   ")",     "(",       "\t(",  "y",   "+",
    };
    const std::vector<std::string> slow_twins = {"(: :)", "~~ ~~~"};
    std::mt19937 random(20270104);
    for (const std::string style : {"align", "step"}) {
        format_rules fast = testing::rules_from(c_like(statements + "BR ( ) [ ] " + style));
        for (const std::string& twin : slow_twins) {
            SCOPED_TRACE(style + " beside " + twin);
            format_rules slow =
                testing::rules_from(c_like(statements + "BR ( ) [ ] " + twin + " " + style));
            for (int round = 0; round < 200; ++round) {
                std::string input = testing::random_lines(pieces, random, 10, 40);
                SCOPED_TRACE(input);
                ASSERT_EQ(testing::format_text(fast, input), testing::format_text(slow, input));
            }
        }
    }
}

// Statement ends and body openers that are words match in either letter case, as whole
// words only.
TEST(statement_pass, word_tokens_end_statements_in_either_case_as_whole_words) {
    expect_stable_formats(
        c_like("ST ; { } End BEGIN\nSB ) ELSE Then\nIF If\n"),
        {"{", "if a then", "b;", "else", "c;", "while (d)", "x begin", "y end", "z;", "u xbegin",
         "v;", "}"},
        {"{", "    if a then", "        b;", "    else", "        c;", "    while (d)",
         "        x begin", "    y end", "    z;", "    u xbegin", "        v;", "}"});
}

TEST(statement_pass, case_labels_stand_at_the_switch_or_one_step_in) {
    const std::vector<std::string> input = {"switch (a) {", "case 1:", "x;", "{", "y;", "}",
                                            "default:",     "z;",      "}",  "w;"};
    expect_stable_formats(c_like(statements + "CL out case default:"), input,
                          {"switch (a) {", "case 1:", "    x;", "    {", "        y;", "    }",
                           "default:", "    z;", "}", "w;"});
    expect_stable_formats(c_like(statements + "CL in case default:"), input,
                          {"switch (a) {", "    case 1:", "        x;", "        {",
                           "            y;", "        }", "    default:", "        z;", "}", "w;"});
}

const std::string pascal_like =
    "DELIMITERS:\n:= : ; , . ( )\n\n"
    "BLOCKS:\nbegin 2 end 2\nrecord 2 end 2\n\n"
    "KEYWORDS:\nbegin\nend 1 <\nrecord\nprocedure 1 RS\n\n"
    "GENERAL:\nAI 2\nST ; begin end record var const type\nSB then do else\nIF if\n"
    "SE var const type\n\n"
    "REGIONS:\nSTRING ' ' DOUBLED\nBLOCK { }\n";

TEST(statement_pass, declarations_stand_one_step_in_from_their_section_word) {
    expect_stable_formats(
        pascal_like,
        {"const", "A = 1;", "type", "R = record", "X: Integer;", "end;", "var", "V: R;",
         "procedure P;", "var", "I: Integer;", "begin", "I := A;", "end;"},
        {"const", "  A = 1;", "type", "  R = record", "    X: Integer;", "  end;", "var", "  V: R;",
         "procedure P;", "var", "  I: Integer;", "begin", "  I := A;", "end;"});
}

TEST(statement_pass, a_statement_after_then_do_or_else_takes_one_step) {
    expect_stable_formats(
        pascal_like,
        {"begin", "if A then", "B := 1", "else", "for I := 1 to 2 do", "if C then", "D", "else",
         "E;", "F;", "end;"},
        {"begin", "  if A then", "    B := 1", "  else", "    for I := 1 to 2 do",
         "      if C then", "        D", "      else", "        E;", "  F;", "end;"});
}

TEST(statement_pass, a_line_goes_on_after_a_continuation_token_only) {
    const std::string shell =
        "DELIMITERS:\n; & | ( ) { }\n\nBLOCKS:\ndo 2 done 2\n\nKEYWORDS:\ndo\ndone 1 <\n\n"
        "GENERAL:\nAI 4\nCT \\ | && ||\n\nREGIONS:\nSTRING \" \" ESCAPE \\ LINES\nLINE # WORD\n"
        "ESCAPE \\\n";
    expect_stable_formats(shell,
                          {"for x in a; do", "echo \\", "\"$x |\"", "a |", "b &&", "c", "d", "done",
                           "e # ends in |", "f"},
                          {"for x in a; do", "    echo \\", "        \"$x |\"", "    a |",
                           "        b &&", "        c", "    d", "done", "e # ends in |", "f"});
}

TEST(statement_pass, none_of_the_rules_acts_without_its_directive) {
    expect_formats(c_like(""), {"{", "if (a)", "f(b,", "c);", "}"},
                   {"{", "    if (a)", "    f(b,", "    c);", "}"});
}

TEST(indent_detection, finds_the_most_common_increase_between_code_lines) {
    format_rules rules = testing::rules_from(c_like(""));
    struct detection_case {
        std::string text;
        std::optional<std::int16_t> step;
    };
    const std::vector<detection_case> cases = {
        {"a {\n  b {\n    c;\n  }\n  d {\n    e;\n  }\n}\n", 2},
        // The star lines of a comment, preprocessor lines and literal lines do not count.
        {"/* x\n * y\n * z\n */\nf {\n\tg;\n}\n#  define A\n\"s\\\n   t\"\n", 8},
        {"a;\n\nb;\n", std::nullopt},
        // A tie goes to the smaller step.
        {"a\n   b\nc\n    d\n", 3},
    };
    for (const detection_case& c : cases) {
        string_source source(c.text);
        text_reader reader(source);
        EXPECT_EQ(detect_indent_step(rules, reader), c.step) << c.text;
    }
}

TEST(indent_detection, ai_auto_indents_by_the_step_the_source_uses) {
    const std::string tpl = c_like("AI auto 3");
    expect_formats(tpl, {"f {", "  a;", "  {", "    b;", "  }", "}"},
                   {"f {", "  a;", "  {", "    b;", "  }", "}"});
    // A flat source shows no step: the one after auto is taken.
    expect_formats(tpl, {"f {", "a;", "}"}, {"f {", "   a;", "}"});
}

}  // namespace
}  // namespace pralo
