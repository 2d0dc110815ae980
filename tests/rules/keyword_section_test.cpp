#include <gtest/gtest.h>

#include "template_fixture.h"

namespace pralo {
namespace {

using testing::read_template_text;

testing::template_outcome read_keywords_text(const std::string& body) {
    return read_template_text("DELIMITERS:\n;\n\nKEYWORDS:\n" + body);
}

TEST(read_keywords, enters_codes_in_either_set) {
    struct example {
        const char* line;
        std::uint16_t actions;
        std::uint16_t first_actions;
    };
    for (const example& e : std::vector<example>{
             {"then ca", action_ca, 0},
             {"else CA 1 CB", action_ca | action_first_on_line, action_cb},
             {"x 1", action_first_on_line, 0},
             {"x 1 1 cr Cr", action_first_on_line, action_cr},
             {"x", 0, 0},
             {"x rs > < cb cr",
              action_rs | action_continue | action_outdent | action_cb | action_cr, 0},
             {"x CR # CA", action_cr, 0},
         }) {
        auto outcome = read_keywords_text(std::string(e.line) + "\n");
        ASSERT_FALSE(outcome.error) << outcome.error_text();
        std::string keyword(e.line, std::string_view(e.line).find(' ') == std::string_view::npos
                                        ? std::string_view(e.line).size()
                                        : std::string_view(e.line).find(' '));
        const keyword_entry* entry = outcome.rules.find_keyword(keyword);
        ASSERT_NE(entry, nullptr) << e.line;
        EXPECT_EQ(entry->actions, e.actions) << e.line;
        EXPECT_EQ(entry->first_actions, e.first_actions) << e.line;
    }
}

TEST(read_keywords, keeps_case_and_duplicates_in_one_bucket_in_order) {
    auto outcome = read_keywords_text("IF CR\n# a comment line\nif CA\nIF CB\n{\n");
    ASSERT_FALSE(outcome.error) << outcome.error_text();
    const auto& bucket = outcome.rules.keyword_table[keyword_bucket("i")];
    ASSERT_EQ(bucket.size(), 3u);
    EXPECT_EQ(bucket[0].text, "IF");
    EXPECT_EQ(bucket[1].text, "if");
    EXPECT_EQ(outcome.rules.find_keyword("IF")->actions, action_cr);
    EXPECT_EQ(outcome.rules.find_keyword("if")->actions, action_ca);
    EXPECT_EQ(keyword_bucket("{"), '{' - 32);
    EXPECT_EQ(outcome.rules.keyword_table['{' - 32].size(), 1u);
}

TEST(read_keywords, reports_fields_that_are_no_code) {
    struct example {
        const char* body;
        const char* error;
    };
    for (const example& e : std::vector<example>{
             {"begin xy", "Invalid argument field: XY | Template file line number: 5"},
             {"begin;", "Invalid argument field: ; | Template file line number: 5"},
             {"a\n# c\nbegin CR 2", "Invalid argument field: 2 | Template file line number: 7"},
             {"\xE4nd CR", "Invalid keyword on line: 5"},
         }) {
        EXPECT_EQ(read_keywords_text(e.body).error_text(), e.error) << e.body;
    }
}

TEST(read_keywords, an_empty_section_gives_an_empty_table_and_the_line_after_is_ignored) {
    auto outcome = read_template_text("DELIMITERS:\n;\n\nKEYWORDS:\nbegin\n\nend CR\n\nKEYWORDS:");
    ASSERT_FALSE(outcome.error) << outcome.error_text();
    EXPECT_EQ(outcome.rules.find_keyword("begin"), nullptr);
    EXPECT_EQ(outcome.rules.find_keyword("end"), nullptr);
}

}  // namespace
}  // namespace pralo
