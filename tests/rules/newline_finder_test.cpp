#include "rules/newline_finder.h"

#include <gtest/gtest.h>

#include <string>

namespace pralo {
namespace {

// Every line end of a text, found from every place, against a plain search: line ends on
// both sides of the 64-byte blocks, and bytes past the end that must not count.
TEST(newline_finder, finds_each_line_end_as_a_plain_search_does) {
    std::string text(200, 'x');
    for (std::size_t at : {0u, 1u, 15u, 16u, 63u, 64u, 65u, 127u, 128u, 150u}) {
        text[at] = '\n';
    }
    // Past the end, readable but not text.
    std::string buffer = text + std::string(newline_finder::overread, '\n');
    for (std::size_t end :
         {std::size_t{0}, std::size_t{1}, std::size_t{64}, std::size_t{100}, text.size()}) {
        newline_finder finder;
        for (std::size_t from = 0; from <= end; ++from) {
            std::size_t expected = std::min(text.find('\n', from), end);
            ASSERT_EQ(finder.find(buffer.data(), from, end), expected)
                << "from " << from << " to " << end;
        }
    }
}

TEST(newline_finder, forgets_what_it_found_when_the_text_changes) {
    std::string buffer = "ab\ncd" + std::string(newline_finder::overread, 'x');
    newline_finder finder;
    EXPECT_EQ(finder.find(buffer.data(), 0, 5), 2u);
    buffer[2] = 'z';
    buffer[4] = '\n';
    finder.forget();
    EXPECT_EQ(finder.find(buffer.data(), 0, 5), 4u);
}

}  // namespace
}  // namespace pralo
