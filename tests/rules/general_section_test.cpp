#include <gtest/gtest.h>

#include "template_fixture.h"

namespace pralo {
namespace {

using testing::read_template_text;
using strings = std::vector<std::string>;

testing::template_outcome read_general_text(const std::string& body) {
    return read_template_text("DELIMITERS:\n;\n\nGENERAL:\n" + body);
}

TEST(read_general, keeps_the_defaults_without_directives) {
    auto outcome = read_template_text("DELIMITERS:\n;\n\nGENERAL:");
    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(outcome.rules.auto_indent, 2);
    EXPECT_EQ(outcome.rules.left_margin, 0);
    EXPECT_EQ(outcome.rules.comment_column, -1);
    EXPECT_EQ(outcome.rules.comment_case, 0);
    EXPECT_TRUE(outcome.rules.align_list.empty());
}

TEST(read_general, reads_alignment_tokens_with_ranges) {
    auto outcome = read_general_text("AL = 3 := 5\nal x 0 # y 2\nAL # nothing\n");
    ASSERT_FALSE(outcome.error) << outcome.error_text();
    const auto& list = outcome.rules.align_list;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].text, "=");
    EXPECT_EQ(list[0].range, 3);
    EXPECT_EQ(list[1].text, ":=");
    EXPECT_EQ(list[1].range, 5);
    EXPECT_EQ(list[2].range, 0);
    EXPECT_EQ(outcome.warnings, strings{"Warning - Alignment range set to 0 for token"});
}

TEST(read_general, reads_comment_settings_with_their_warnings) {
    auto outcome = read_general_text("CO 40 uc\n");
    EXPECT_EQ(outcome.rules.comment_column, 40);
    EXPECT_EQ(outcome.rules.comment_case, comment_case_upper);

    outcome = read_general_text("CO 40 uc\nco 50\n");
    EXPECT_EQ(outcome.rules.comment_column, 50);
    EXPECT_EQ(outcome.rules.comment_case, 0);

    outcome = read_general_text("CO uc lc\n");
    EXPECT_EQ(outcome.rules.comment_case, comment_case_upper);
    EXPECT_EQ(outcome.warnings,
              strings{"Both upper and lower case comments selected!Upper case being used"});

    outcome = read_general_text("CO 30\nCO Uc 0 LC -1\n");
    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(outcome.rules.comment_column, -1);
    EXPECT_EQ(outcome.rules.comment_case, comment_case_lower);
    EXPECT_EQ(outcome.warnings, (strings{"Invalid comment argument on line: 6",
                                         "Invalid comment argument on line: 6"}));
}

TEST(read_general, reads_indent_step_and_left_margin) {
    struct example {
        const char* line;
        int auto_indent;
        int left_margin;
        strings warnings;
    };
    for (const example& e : std::vector<example>{
             {"AI 4 8", 4, 0, {}},
             {"ai -3", -3, 0, {}},
             {"AI #", 0, 0, {"Auto-Indent being set to: 0"}},
             {"LM x", 2, 0, {}},
             {"lm -3", 2, -3, {}},
             {"LM 7 # margin", 2, 7, {}},
         }) {
        auto outcome = read_general_text(std::string(e.line) + "\n");
        ASSERT_FALSE(outcome.error) << outcome.error_text();
        EXPECT_EQ(outcome.rules.auto_indent, e.auto_indent) << e.line;
        EXPECT_EQ(outcome.rules.left_margin, e.left_margin) << e.line;
        EXPECT_EQ(outcome.warnings, e.warnings) << e.line;
    }
}

TEST(read_general, refuses_what_is_no_directive) {
    struct example {
        const char* body;
        const char* error;
    };
    for (const example& e : std::vector<example>{
             {"Al = 3", "Invalid argument on line: 5"},
             {"AI", "Invalid argument on line: 5"},
             {"x", "Invalid argument on line: 5"},
             {"AL = 3\n# c\nXX 1", "Invalid argument on line: 7"},
             {"AL =", "Invalid number of align arguments on line: 5"},
             {"AL = 1 :=", "Invalid number of align arguments on line: 5"},
             {"LM #", "Invalid left margin argument on line:  5"},
             {"ST", "Invalid argument on line: 5"},
             {"BR ( ) [", "Invalid bracket pairs on line: 5"},
             {"BR align", "Invalid bracket pairs on line: 5"},
             {"CL case", "Invalid case label setting on line: 5"},
             {"CL in", "Invalid case label setting on line: 5"},
         }) {
        EXPECT_EQ(read_general_text(e.body).error_text(), e.error) << e.body;
    }
}

TEST(read_general, reads_the_style_directives_with_any_token_a_delimiter_included) {
    auto outcome = read_general_text(
        "ST ; { } # x\nSB ) else\nIF if\nCT \\ &&\nSE var type\nBR ( ) [ ] step\n"
        "CL in case default:\nGA = :=\nAI auto 3\n");
    ASSERT_FALSE(outcome.error) << outcome.error_text();
    const style_settings& style = outcome.rules.style;
    EXPECT_EQ(style.statement_ends, (strings{";", "{", "}", "#", "x"}));
    EXPECT_EQ(style.body_openers, (strings{")", "else"}));
    EXPECT_EQ(style.conditions, strings{"if"});
    EXPECT_EQ(style.continue_tokens, (strings{"\\", "&&"}));
    EXPECT_EQ(style.sections, (strings{"var", "type"}));
    ASSERT_EQ(style.brackets.size(), 2u);
    EXPECT_EQ(style.brackets[1].open, "[");
    EXPECT_EQ(style.brackets[1].close, "]");
    EXPECT_EQ(style.bracket, bracket_style::step);
    EXPECT_EQ(style.label, label_style::in);
    EXPECT_EQ(style.labels, (strings{"case", "default:"}));
    EXPECT_EQ(style.group_align, (strings{"=", ":="}));
    EXPECT_TRUE(style.detect_indent);
    EXPECT_EQ(outcome.rules.auto_indent, 3);
    // A number after them all takes the detection back.
    outcome = read_general_text("AI auto\nAI 5\n");
    EXPECT_FALSE(outcome.rules.style.detect_indent);
    EXPECT_EQ(outcome.rules.auto_indent, 5);
}

TEST(style_overrides, a_command_line_or_editorconfig_value_replaces_the_templates) {
    format_rules rules;
    rules.style.detect_indent = true;
    style_overrides overrides;
    EXPECT_TRUE(read_indent_step("6", overrides));
    EXPECT_FALSE(read_indent_step("81", overrides));
    EXPECT_FALSE(read_indent_step("4x", overrides));
    overrides.bracket = bracket_style_named("step");
    overrides.label = label_style_named("in");
    EXPECT_FALSE(bracket_style_named("under"));
    EXPECT_FALSE(label_style_named("IN"));
    rules.apply(overrides);
    EXPECT_EQ(rules.auto_indent, 6);
    EXPECT_FALSE(rules.style.detect_indent);
    EXPECT_EQ(rules.style.bracket, bracket_style::step);
    EXPECT_EQ(rules.style.label, label_style::in);
    style_overrides detect;
    EXPECT_TRUE(read_indent_step("auto", detect));
    rules.apply(detect);
    EXPECT_TRUE(rules.style.detect_indent);
    EXPECT_EQ(rules.auto_indent, 6);
}

TEST(read_general, warnings_come_in_order_before_an_error) {
    auto outcome = read_general_text("AI 0\nAL = 0\nbad\n");
    EXPECT_EQ(outcome.warnings, (strings{"Auto-Indent being set to: 0",
                                         "Warning - Alignment range set to 0 for token"}));
    EXPECT_EQ(outcome.error_text(), "Invalid argument on line: 7");
}

}  // namespace
}  // namespace pralo
