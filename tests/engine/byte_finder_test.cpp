#include "engine/byte_finder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace pralo {
namespace {

// Texts of every length up to three blocks of sixteen, mostly bytes of the set, so that
// hits stand at every place: in whole blocks, in the overlapped last block and in short texts.
std::vector<std::string> texts_of(std::string_view alphabet) {
    std::mt19937 random(7);
    std::vector<std::string> texts;
    for (std::size_t size = 0; size <= 48; ++size) {
        for (int copy = 0; copy < 20; ++copy) {
            std::string text;
            for (std::size_t i = 0; i < size; ++i) {
                text += alphabet[random() % alphabet.size()];
            }
            texts.push_back(text);
        }
    }
    return texts;
}

TEST(byte_finder, finds_each_byte_of_the_set_as_the_scalar_search_does) {
    // Sets of one to four bytes are searched in blocks, five and more byte by byte; a byte
    // above 127 and a repeated first byte count once.
    const std::vector<std::vector<std::string>> sets = {
        {"("},           {"(", "(*"},          {"(", ")"},
        {"(", ")", "["}, {"(", ")", "[", "]"}, {"(", ")", "[", "]", "{"},
        {"\xe9", "x"}};
    for (const auto& set : sets) {
        byte_finder finder;
        first_bytes scalar;
        for (const std::string& text : set) {
            finder.add(text);
            scalar.add(text);
        }
        for (const std::string& text : texts_of("()[]{x \xe9")) {
            for (std::size_t from = 0; from <= text.size(); ++from) {
                ASSERT_EQ(finder.find_in(text, from), scalar.find_in(text, from)) << text;
            }
#if defined(__SSE2__)
            if (!finder.in_blocks()) {
                continue;
            }
            for (std::size_t at = 0; at < text.size(); ++at) {
                unsigned expected = 0;
                for (std::size_t i = at; i < text.size() && i < at + 16; ++i) {
                    expected |= scalar.bit(text[i]) << (i - at);
                }
                ASSERT_EQ(finder.hits(text, at), expected) << text << " at " << at;
            }
#endif
        }
    }
}

TEST(byte_finder, an_empty_set_finds_nothing) {
    byte_finder finder;
    finder.add("");
    EXPECT_TRUE(finder.empty());
    EXPECT_EQ(finder.find_in("a(b", 0), 3U);
}

}  // namespace
}  // namespace pralo
