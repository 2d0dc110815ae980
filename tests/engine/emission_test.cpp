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

std::string silent_output(const std::string& template_text, const std::string& input,
                          const run_settings& settings) {
    format_rules rules = rules_from(template_text);
    string_source source(input);
    text_reader reader(source);
    string_sink out;
    silent_console console;
    fixed_clock clock;
    format_source(rules, reader, input.size(), out, settings, console, clock);
    return out.text;
}

// Without an echo the indentation of a line is kept beside it and written straight out; the
// lines must come out as when it is put in front for the echo: also a line that a keyword
// joins onto, a split one, the lines inside a block comment, and lines of blanks alone.
TEST(emit_held_line, writes_the_same_lines_with_and_without_an_echo) {
    const std::string keywords = "KEYWORDS:\nelse CA\nthen CR\nif CB\n{\n} 1 <\n\n";
    const std::string blocks = "BLOCKS:\n{ 1 } 1\n\n";
    const std::string regions = "REGIONS:\nSTRING \" \"\nBLOCK /* */ MIDDLE *\nLINE //\n";
    const std::string head = "DELIMITERS:\n; { }\n\nCOMMENTS:\n/* */\n\n" + blocks + keywords;
    const std::string input =
        lines_of({"f {", "  a; then b;", "else", "c; if d;", "  /* one", "   * two", "  text */",
                  "   ", "\"s  ", "x; // y", "}", "{", "  {", "q;   ", "", "}", "}"});
    struct template_case {
        std::string name;
        std::string text;
    };
    const std::vector<template_case> templates = {
        {"classic", head + "GENERAL:\nAI 3\nLM 2\n"},
        {"regions", head + "GENERAL:\nAI 3\nLM 2\n\n" + regions},
        {"regions, statements", head + "GENERAL:\nAI 4\nST ; { }\n\n" + regions},
    };
    for (const template_case& t : templates) {
        for (bool header : {false, true}) {
            run_settings settings;
            settings.header = header;
            std::string echoed;
            echoes_of(t.text, input, settings, &echoed);
            std::string silent = silent_output(t.text, input, settings);
            EXPECT_EQ(silent, echoed) << t.name << (header ? ", with the header" : "");
            // Lines were indented, so the kept indentation was written.
            EXPECT_NE(silent.find("    a;"), std::string::npos) << t.name << ": " << silent;
        }
    }
}

}  // namespace
}  // namespace pralo
