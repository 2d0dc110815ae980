#include <gtest/gtest.h>

#include "template_fixture.h"

namespace pralo {
namespace {

using testing::delimiter_entries;
using testing::read_template_text;
using strings = std::vector<std::string>;

TEST(read_delimiters, the_table_grows_while_the_section_is_read) {
    struct example {
        const char* body;
        strings table;
    };
    for (const example& e : std::vector<example>{
             {"( (*", {" ", "(", "(", "*"}},
             {"(* (", {" ", "(*", "("}},
             {", ;", {" ", ",", ";"}},
             {",;", {" ", ",;"}},
             {":= ;\n:", {" ", ":=", ";", ":"}},
             {"; ;", {" ", ";", ";"}},
             {"; # ( )", {" ", ";"}},
             {"; a#b", {" ", ";", "a#b"}},
             {"long-delimiter-text", {" ", "long-delimiter-text"}},
         }) {
        auto outcome = read_template_text(std::string("DELIMITERS:\n") + e.body + "\n\n");
        ASSERT_FALSE(outcome.error) << outcome.error_text();
        EXPECT_EQ(delimiter_entries(outcome.rules), e.table) << e.body;
        EXPECT_TRUE(outcome.rules.delimiters_loaded);
    }
}

TEST(read_delimiters, without_a_body_line) {
    EXPECT_EQ(read_template_text("DELIMITERS:").error_text(), "Delimiters not found");
    EXPECT_EQ(read_template_text("DELIMITERS:\n\n# only a comment\n").error_text(),
              "Delimiters not found");
}

TEST(read_comments, pairs_tokens_over_lines_and_checks_the_count) {
    auto outcome = read_template_text("DELIMITERS:\n;\n\nCOMMENTS:\n/* */\n# skip\n{ }\n\n");
    ASSERT_FALSE(outcome.error) << outcome.error_text();
    EXPECT_EQ(outcome.rules.comment_list, (strings{"/*", "*/", "{", "}"}));

    outcome = read_template_text("DELIMITERS:\n;\n\nCOMMENTS:\n/* */ # { }\n");
    ASSERT_FALSE(outcome.error) << outcome.error_text();
    EXPECT_EQ(outcome.rules.comment_list, (strings{"/*", "*/"}));

    struct example {
        const char* body;
        const char* error;
    };
    for (const example& e : std::vector<example>{
             {"/* */ {", "Invalid number of comment tokens"},
             // An odd total leaves an open token without its close token.
             {"/* */ {\n} (* *) //", "Invalid number of comment tokens"},
             {"/* */ {\n}", "Invalid number of comment tokens"},
             {"", "Comment delimiters not found"},
         }) {
        EXPECT_EQ(
            read_template_text(std::string("DELIMITERS:\n;\n\nCOMMENTS:\n") + e.body).error_text(),
            e.error)
            << e.body;
    }
}

TEST(read_comments, tokens_are_cut_with_the_delimiters) {
    auto outcome = read_template_text("DELIMITERS:\n(\n\nCOMMENTS:\n(* *)\n");
    EXPECT_EQ(outcome.error_text(), "Invalid number of comment tokens");
    outcome = read_template_text("DELIMITERS:\n(* (\n\nCOMMENTS:\n(* *)\n");
    ASSERT_FALSE(outcome.error) << outcome.error_text();
    EXPECT_EQ(outcome.rules.comment_list, (strings{"(*", "*)"}));
}

TEST(read_blocks, reads_tokens_with_their_indent_index) {
    auto outcome =
        read_template_text("DELIMITERS:\n;\n\nBLOCKS:\nbegin 3 end 3\n{ 2 } 1 # note\nx 2x y 1\n");
    ASSERT_FALSE(outcome.error) << outcome.error_text();
    const auto& blocks = outcome.rules.block_list;
    ASSERT_EQ(blocks.size(), 6u);
    EXPECT_EQ(blocks[0].text, "begin");
    EXPECT_EQ(blocks[0].indent_index, 3);
    EXPECT_EQ(blocks[2].text, "{");
    EXPECT_EQ(blocks[2].indent_index, 2);
    EXPECT_EQ(blocks[3].indent_index, 1);
    EXPECT_EQ(blocks[4].indent_index, 2);
}

TEST(read_blocks, refuses_bad_indexes_and_tokens_without_one) {
    struct example {
        const char* body;
        const char* error;
    };
    for (const example& e : std::vector<example>{
             {"begin 0", "Invalid block indent index on line number: 5"},
             {"begin 4", "Invalid block indent index on line number: 5"},
             {"begin -1", "Invalid block indent index on line number: 5"},
             {"begin one", "Invalid block indent index on line number: 5"},
             {"begin 65537", nullptr},  // taken modulo 65536: index 1
             {"begin 1 end 1\n\n", nullptr},
             {"begin 1 end", "Even number of block tokens required"},
             {"begin 1 end\nx 1", "Even number of block tokens required"},
             {"begin 1\n# c\nend 1 x 8", "Invalid block indent index on line number: 7"},
             {"", "Block tokens not found"},
         }) {
        auto outcome = read_template_text(std::string("DELIMITERS:\n;\n\nBLOCKS:\n") + e.body);
        EXPECT_EQ(outcome.error_text(), e.error ? e.error : "") << e.body;
    }
}

}  // namespace
}  // namespace pralo
