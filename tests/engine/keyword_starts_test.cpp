#include "engine/keyword_starts.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace pralo {
namespace {

#if defined(__SSE2__)
// Every place where a keyword begins has its bit, and no place whose byte begins none: on
// texts of every length up to three blocks, so in whole blocks, in the overlapped last block,
// in texts of eight to fifteen bytes read as two halves, and in shorter ones.
TEST(keyword_starts, marks_every_place_where_a_keyword_begins) {
    const std::vector<std::vector<std::string>> sets = {
        {"{", "}", "case", "default:", "public:", "private:"},
        {"else", "elif", "esac", "do", "done", "{"},
        // More pairs than four: six or eight are compared, the places past the count
        // repeating the first.
        {"{", "}", "case", "do", "done", "else", "elif", "esac", "ix"},
        {"{", "}", "case", "do", "else", "esac", "fi", "then", "while"},
        // Pairs of one first byte that were not added first, which move to the first two
        // places: the byte is compared once for both.
        {"(", ")", "case", "do", "create", "else"},
        {"{", "ca", "do", "de"},
        // No single, or more than two: as many compares as were added.
        {"case", "do", "else"},
        {"(", ")", "{", "case", "do"},
        // More pairs than places: the first bytes alone decide.
        {"ca", "cb", "cc", "cd", "ce", "cf", "cg", "ch", "ci", "{"},
    };
    std::mt19937 random(24);
    for (const auto& set : sets) {
        keyword_starts starts;
        first_bytes firsts;
        for (const std::string& keyword : set) {
            starts.add(keyword);
            firsts.add(keyword);
        }
        ASSERT_TRUE(starts.in_blocks());
        const std::string alphabet = "{}()cadeplsoixr ";
        for (std::size_t size = 1; size <= 48; ++size) {
            for (int copy = 0; copy < 20; ++copy) {
                std::string text;
                for (std::size_t i = 0; i < size; ++i) {
                    text += alphabet[random() % alphabet.size()];
                }
                for (std::size_t at = 0; at < size; ++at) {
                    unsigned bits = starts.hits(text, at);
                    unsigned begins = 0;
                    unsigned first = 0;
                    for (std::size_t i = at; i < size && i < at + 16; ++i) {
                        for (const std::string& keyword : set) {
                            if (std::string_view(text).substr(i).starts_with(keyword)) {
                                begins |= 1u << (i - at);
                            }
                        }
                        first |= firsts.bit(text[i]) << (i - at);
                    }
                    ASSERT_EQ(bits & begins, begins) << text << " at " << at;
                    ASSERT_EQ(bits & ~first, 0u) << text << " at " << at;
                }
            }
        }
    }
}

TEST(keyword_starts, passes_over_words_that_only_share_a_keyword_s_first_byte) {
    keyword_starts starts;
    starts.add("case");
    starts.add("{");
    const std::string text = "cx cb char c {c ca";
    // Only the brace is left in the first block, and "ca" in the last.
    EXPECT_EQ(starts.hits(text, 0), 1u << 13);
    EXPECT_EQ(starts.hits(text, 16), 1u);
}
#endif

}  // namespace
}  // namespace pralo
