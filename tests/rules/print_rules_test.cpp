#include "rules/print_rules.h"

#include <gtest/gtest.h>

#include "template_fixture.h"

namespace pralo {
namespace {

TEST(describe_rules, shows_every_member_in_order) {
    auto outcome = testing::read_template_text(
        "DELIMITERS:\n; (* ( \"\n\n"
        "COMMENTS:\n(* *) { }\n\n"
        "BLOCKS:\nbegin 3 end 3\n\n"
        "KEYWORDS:\nend CB\nbegin CR\nelse CA 1 CB\nthen\n\n"
        "GENERAL:\nAL := 5\nCO 40 uc\nAI 4\nLM 1\n");
    ASSERT_FALSE(outcome.error) << outcome.error_text();
    EXPECT_EQ(describe_rules(outcome.rules),
              "DELIMITERS: \" \" \";\" \"(*\" \"(\" \"\\\"\"\n"
              "COMMENTS:\n"
              "  \"(*\" \"*)\"\n"
              "  \"{\" \"}\"\n"
              "BLOCKS:\n"
              "  open  \"begin\" index 3\n"
              "  close \"end\" index 3\n"
              "KEYWORDS:\n"
              "  \"begin\" actions CR\n"
              "  \"end\" actions CB\n"
              "  \"else\" actions 1 CA first CB\n"
              "  \"then\" actions -\n"
              "GENERAL:\n"
              "  align \":=\" range 5\n"
              "  auto_indent 4\n"
              "  left_margin 1\n"
              "  comment_column 40\n"
              "  comment_case 1 (upper)\n");
}

TEST(quoted, escapes_quotes_and_unprintable_bytes) {
    EXPECT_EQ(quoted("a\"b\\c\x01\xE4"), "\"a\\\"b\\\\c\\x01\\xE4\"");
}

}  // namespace
}  // namespace pralo
