#include "engine/keyword_filter.h"

#include <gtest/gtest.h>

#include <memory>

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

// A token that differs from a keyword in any single byte but the first, of keywords short and
// long, is none. Up to sixteen keywords of one first byte are compared in turn.
TEST(keyword_filter, finds_no_keyword_for_a_token_that_differs_in_one_byte) {
    const std::string letters = "kabcdefghijk";
    std::string keywords;
    for (std::size_t length = 2; length <= letters.size(); ++length) {
        keywords += letters.substr(0, length) + " CR\n";
    }
    format_rules rules = testing::rules_from("DELIMITERS:\n;\n\nKEYWORDS:\n" + keywords + "\n");
    keyword_filter filter(rules);
    for (std::size_t length = 2; length <= letters.size(); ++length) {
        std::string word = letters.substr(0, length);
        ASSERT_NE(filter.find(word), nullptr) << word;
        for (std::size_t at = 1; at < length; ++at) {
            std::string token = word;
            token[at] = 'z';
            EXPECT_EQ(filter.find(token), nullptr) << token;
        }
    }
}

// Few keywords of a first byte are compared in turn, many are hashed, and one of a byte is
// looked up by that byte: each way the first of two equal keywords in table order decides,
// and a near miss finds nothing. A copy, which each file's formatting makes, finds the same
// once the filter it was copied from is gone.
TEST(keyword_filter, finds_the_first_equal_keyword_among_few_and_many) {
    for (int count : {3, 16, 17, 500}) {
        SCOPED_TRACE(count);
        std::string keywords = "k CR\n";
        for (int i = 0; i < count; ++i) {
            keywords += "k" + std::to_string(i) + " CR\n";
        }
        keywords += "k1 CA\nk CA\n";
        format_rules rules = testing::rules_from("DELIMITERS:\n;\n\nKEYWORDS:\n" + keywords + "\n");
        auto original = std::make_unique<keyword_filter>(rules);
        const keyword_filter copy(*original);
        auto expect_finds = [&](const keyword_filter& filter) {
            for (int i = 0; i < count; ++i) {
                const keyword_entry* found = filter.find("k" + std::to_string(i));
                ASSERT_NE(found, nullptr) << i;
                EXPECT_EQ(found->text, "k" + std::to_string(i));
            }
            const keyword_entry* first = filter.find("k1");
            const keyword_entry* second = filter.find("k" + std::to_string(count - 1));
            ASSERT_NE(first, nullptr);
            ASSERT_NE(second, nullptr);
            EXPECT_EQ(first->actions, second->actions);  // both CR: the later CA of k1 lost
            const keyword_entry* single = filter.find("k");
            ASSERT_NE(single, nullptr);
            EXPECT_EQ(single->actions, first->actions);
            EXPECT_EQ(filter.find("k" + std::to_string(count)), nullptr);
            EXPECT_EQ(filter.find("kx"), nullptr);
        };
        expect_finds(*original);
        original.reset();
        expect_finds(copy);
    }
}

}  // namespace
}  // namespace pralo
