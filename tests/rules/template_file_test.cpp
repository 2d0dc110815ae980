#include "rules/template_file.h"

#include <gtest/gtest.h>

#include "template_fixture.h"

namespace pralo {
namespace {

using testing::read_template_text;

TEST(read_template, names_the_first_header_in_fixed_order_not_line_order) {
    auto outcome = read_template_text(
        "DELIMITERS:\n;\n\n"
        "the KEYWORDS: and COMMENTS: line\n/* */\n\n");
    ASSERT_FALSE(outcome.error) << outcome.error_text();
    EXPECT_EQ(outcome.rules.comment_list, (std::vector<std::string>{"/*", "*/"}));
    for (const auto& bucket : outcome.rules.keyword_table) {
        EXPECT_TRUE(bucket.empty());
    }
}

TEST(read_template, ignores_lower_case_headers_comment_lines_and_other_text) {
    auto outcome = read_template_text(
        "DELIMITERS:\n;\n\n"
        "blocks:\nbegin 1 end 1\n\n"
        "# BLOCKS:\nbegin 1 end 1\n\n"
        "some words # KEYWORDS:\nbegin\n\n");
    ASSERT_FALSE(outcome.error) << outcome.error_text();
    EXPECT_TRUE(outcome.rules.block_list.empty());
    ASSERT_EQ(outcome.rules.keyword_table[keyword_bucket("begin")].size(), 1u);
}

TEST(read_template, a_header_after_other_words_starts_its_section) {
    auto outcome = read_template_text("DELIMITERS:\n;\n\nhere come BLOCKS: now\nbegin 2 end 2\n");
    ASSERT_FALSE(outcome.error) << outcome.error_text();
    ASSERT_EQ(outcome.rules.block_list.size(), 2u);
    EXPECT_EQ(outcome.rules.block_list[0].indent_index, 2);
}

TEST(read_template, delimiters_must_come_first) {
    for (const char* header : {"COMMENTS:", "BLOCKS:", "KEYWORDS:", "GENERAL:"}) {
        auto outcome = read_template_text(std::string(header) + "\nx 1\n\nDELIMITERS:\n;\n");
        EXPECT_EQ(outcome.error_text(), "DELIMITERS section must preceed all others.") << header;
    }
}

TEST(read_template, sections_without_an_empty_line_between_run_together) {
    // The COMMENTS header becomes a body line of BLOCKS and fails its index check.
    auto outcome = read_template_text("DELIMITERS:\n;\n\nBLOCKS:\nbegin 1 end 1\nCOMMENTS: x\n");
    EXPECT_EQ(outcome.error_text(), "Invalid block indent index on line number: 6");
    // A header right after an empty line becomes the first body line of DELIMITERS.
    outcome = read_template_text("DELIMITERS:\n\nCOMMENTS:\n;\n\n");
    ASSERT_FALSE(outcome.error) << outcome.error_text();
    EXPECT_EQ(testing::delimiter_entries(outcome.rules),
              (std::vector<std::string>{" ", "COMMENTS:", ";"}));
    EXPECT_TRUE(outcome.rules.comment_list.empty());
}

TEST(read_template, a_repeated_section_replaces_the_earlier_one) {
    auto outcome = read_template_text(
        "DELIMITERS:\n;\n\nDELIMITERS:\n,\n\n"
        "COMMENTS:\n/* */\n\nCOMMENTS:\n{ }\n\n"
        "BLOCKS:\nbegin 1 end 1\n\nBLOCKS:\n{ 2 } 2\n\n"
        "KEYWORDS:\nbegin\n\nKEYWORDS:\nend\n\n"
        "GENERAL:\nAL = 3\nAI 4\n\nGENERAL:\nAL := 5\n");
    ASSERT_FALSE(outcome.error) << outcome.error_text();
    const format_rules& rules = outcome.rules;
    EXPECT_EQ(testing::delimiter_entries(rules), (std::vector<std::string>{" ", ","}));
    EXPECT_EQ(rules.comment_list, (std::vector<std::string>{"{", "}"}));
    ASSERT_EQ(rules.block_list.size(), 2u);
    EXPECT_EQ(rules.block_list[0].text, "{");
    EXPECT_EQ(rules.find_keyword("begin"), nullptr);
    EXPECT_NE(rules.find_keyword("end"), nullptr);
    ASSERT_EQ(rules.align_list.size(), 1u);
    EXPECT_EQ(rules.align_list[0].text, ":=");
    EXPECT_EQ(rules.auto_indent, 4);  // settings are kept, only the list is new
}

TEST(read_template, counts_every_line_for_messages_and_reads_a_last_line_without_end) {
    auto outcome = read_template_text(
        "# comment\n\nDELIMITERS:\n\n# inside\n;\n\nBLOCKS:\n# c\nbegin 1 end 9");
    EXPECT_EQ(outcome.error_text(), "Invalid block indent index on line number: 10");
    outcome = read_template_text("DELIMITERS:\n;\n\nBLOCKS:\nbegin 1 end 3");
    ASSERT_FALSE(outcome.error) << outcome.error_text();
    EXPECT_EQ(outcome.rules.block_list[1].indent_index, 3);
}

TEST(read_template, reads_cr_lf_templates_as_their_lines) {
    auto outcome = read_template_text("DELIMITERS:\r\n;\r\n\r\nCOMMENTS:\r\n/* */\r\n");
    ASSERT_FALSE(outcome.error) << outcome.error_text();
    EXPECT_EQ(outcome.rules.comment_list, (std::vector<std::string>{"/*", "*/"}));
}

}  // namespace
}  // namespace pralo
