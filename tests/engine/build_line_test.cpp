#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace pralo {
namespace {

using testing::expect_formats;
using testing::rules_from;

struct line_builder {
    explicit line_builder(const std::string& template_text) : rules(rules_from(template_text)) {}
    format_rules rules;
    rule_tables tables{rules};
    string_sink sink;
    line_writer out{sink};
    run_console console;
    formatter lines{tables, out, console, 0};
};

TEST(build_line, indents_by_outdent_continuation_margin_and_base) {
    line_builder b("DELIMITERS:\n;\n\nGENERAL:\nAI 2\nLM 4\n");
    b.lines.current_indent = 6;
    b.lines.continuation_depth = 1;
    b.lines.outdent_flag = true;
    EXPECT_EQ(b.lines.line_indentation(), 10);
    b.lines.work_line() = "x;";
    b.lines.build_line();
    EXPECT_EQ(b.lines.work_line(), std::string(10, ' ') + "x;");
    EXPECT_FALSE(b.lines.outdent_flag);
}

TEST(build_line, computes_the_indentation_in_sixteen_bits) {
    line_builder b("DELIMITERS:\n;\n\nGENERAL:\nAI 20000\n");
    b.lines.continuation_depth = 2;
    EXPECT_EQ(b.lines.line_indentation(), static_cast<std::int16_t>(40000));
    b.lines.work_line() = "x";
    b.lines.build_line();
    EXPECT_EQ(b.lines.work_line(), "x");
}

TEST(build_line, writes_no_blanks_for_a_negative_indentation) {
    expect_formats("DELIMITERS:\n;\n\nGENERAL:\nLM -4\n", {"x", "   y"}, {"x", "y"});
}

TEST(build_line, writes_an_empty_line_as_one_blank_whatever_the_indentation) {
    run_settings settings;
    settings.start_indent = 6;
    expect_formats("DELIMITERS:\n;\n", {"a", "", "\t "}, {"      a", " ", " "}, settings);
}

TEST(build_line, leaves_a_line_without_processed_tokens_unindented_and_keeps_the_outdent) {
    run_settings settings;
    settings.start_indent = 4;
    std::string quotes = "DELIMITERS:\n; \"\n\nKEYWORDS:\nelse CA <\n\n";
    expect_formats(quotes, {"\"abc", "y"}, {"\"abc", "    y"}, settings);
    expect_formats(quotes, {"x", "else \"abc", "y"}, {"    x else", "\"abc", "  y"}, settings);
}

TEST(build_line, grows_long_lines_without_cutting_them) {
    std::string long_line(1000, 'x');
    run_settings settings;
    settings.start_indent = 40;
    expect_formats("DELIMITERS:\n;\n", {long_line + " ; " + long_line},
                   {std::string(40, ' ') + long_line + " ; " + long_line}, settings);
}

}  // namespace
}  // namespace pralo
