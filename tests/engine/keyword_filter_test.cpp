#include "engine/keyword_filter.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace pralo {
namespace {

// Keyword lengths around the 64 bits of the length filter, all of one first byte.
TEST(keyword_filter, finds_keywords_of_any_length_and_only_those) {
    std::string keywords;
    std::vector<std::string> words;
    for (std::size_t length : {1, 6, 62, 63, 64, 65, 70, 127, 128}) {
        words.push_back("k" + std::string(length - 1, 'w'));
        keywords += words.back() + " CR\n";
    }
    format_rules rules = testing::rules_from("DELIMITERS:\n;\n\nKEYWORDS:\n" + keywords + "\n");
    keyword_filter filter(rules);
    for (const std::string& word : words) {
        const keyword_entry* found = filter.find(word);
        ASSERT_NE(found, nullptr) << word.size();
        EXPECT_EQ(found->text, word);
    }
    // Lengths that share a filter bit with a keyword, and equal none.
    for (std::size_t length : {2, 6, 70, 134, 192}) {
        std::string token = "k" + std::string(length - 1, 'v');
        EXPECT_EQ(filter.find(token), nullptr) << length;
    }
    EXPECT_EQ(filter.find("x"), nullptr);
}

}  // namespace
}  // namespace pralo
