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

// Sets of one to nine bytes: up to `places` are searched in blocks with two, four or
// `places` compares, more byte by byte; a byte above 127 and a repeated first byte count once.
template <std::size_t places>
void expect_scalar_results() {
    const std::vector<std::vector<std::string>> sets = {
        {"("},
        {"(", "(*"},
        {"(", ")"},
        {"(", ")", "["},
        {"(", ")", "[", "]"},
        {"(", ")", "[", "]", "{"},
        {"(", ")", "[", "]", "{", "x", " ", "\xe9"},
        {"(", ")", "[", "]", "{", "x", " ", "\xe9", std::string(1, '\0')},
        {"\xe9", "x"}};
    for (const auto& set : sets) {
        SCOPED_TRACE(set.size());
        basic_byte_finder<places> finder;
        first_bytes scalar;
        for (const std::string& text : set) {
            finder.add(text);
            scalar.add(text);
        }
        for (const std::string& text : texts_of(std::string("()[]{x \xe9\0", 9))) {
            // Bytes of the set past the end, where a search that may read there finds none.
            const std::string padded = text + std::string(16, '(');
            const std::string_view readable = std::string_view(padded).substr(0, text.size());
            for (std::size_t from = 0; from <= text.size(); ++from) {
                ASSERT_EQ(finder.find(text, from), scalar.find_in(text, from)) << text;
                ASSERT_EQ(finder.find_readable(readable, from), scalar.find_in(text, from)) << text;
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

TEST(byte_finder, finds_each_byte_of_the_set_as_the_scalar_search_does) {
    expect_scalar_results<4>();
    expect_scalar_results<8>();
}

TEST(byte_finder, either_of_two_bytes_is_found_alike_in_a_line_that_may_be_read_past_its_end) {
    for (const std::string& text : texts_of("ab\"\\")) {
        const std::string padded = text + std::string(16, '"');
        const std::string_view readable = std::string_view(padded).substr(0, text.size());
        // One byte twice, and two bytes; from past the end too, as after a final escape.
        for (std::size_t from = 0; from <= text.size() + 1; ++from) {
            ASSERT_EQ(find_either_readable(readable, from, '"', '"'),
                      find_either(text, from, '"', '"'))
                << text;
            ASSERT_EQ(find_either_readable(readable, from, '"', '\\'),
                      find_either(text, from, '"', '\\'))
                << text;
        }
    }
}

TEST(byte_finder, an_empty_set_finds_nothing) {
    byte_finder finder;
    finder.add("");
    EXPECT_TRUE(finder.empty());
    // NUL bytes too, past a block's length: an empty set compares with nothing.
    const std::string text = "a(b" + std::string(20, '\0');
    EXPECT_EQ(finder.find_in(text, 0), text.size());
    EXPECT_EQ(finder.find(text, 0), text.size());
}

}  // namespace
}  // namespace pralo
