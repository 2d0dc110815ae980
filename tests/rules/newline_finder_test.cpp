#include "rules/newline_finder.h"

#include <gtest/gtest.h>

#include <string>

namespace pralo {
namespace {

// Every line end of a text in turn, against a plain search: line ends on both sides of the
// 64-byte blocks, and texts that end inside a block or at its end.
TEST(newline_finder, finds_each_line_end_in_turn_as_a_plain_search_does) {
    std::string text(200, 'x');
    for (std::size_t at : {0u, 1u, 15u, 16u, 63u, 64u, 65u, 127u, 128u, 150u}) {
        text[at] = '\n';
    }
    for (std::size_t end :
         {std::size_t{0}, std::size_t{1}, std::size_t{64}, std::size_t{100}, text.size()}) {
        // Past the end, readable but not text, and without a line end.
        std::string buffer = text.substr(0, end) + std::string(newline_finder::overread, '\0');
        newline_finder finder;
        finder.start(buffer.data());
        std::size_t from = 0;
        for (;;) {
            std::size_t expected = std::min(text.find('\n', from), end);
            ASSERT_EQ(finder.next(buffer.data() + end) - buffer.data(), expected)
                << "from " << from << " to " << end;
            if (expected == end) {
                break;
            }
            from = expected + 1;
        }
        // Once none is left, the end again.
        EXPECT_EQ(finder.next(buffer.data() + end), buffer.data() + end);
    }
}

TEST(newline_finder, begins_again_at_a_new_start) {
    std::string buffer = "ab\ncd" + std::string(newline_finder::overread, 'x');
    const char* end = buffer.data() + 5;
    newline_finder finder;
    finder.start(buffer.data());
    EXPECT_EQ(finder.next(end), buffer.data() + 2);
    buffer[2] = 'z';
    buffer[4] = '\n';
    finder.start(buffer.data());
    EXPECT_EQ(finder.next(end), buffer.data() + 4);
    EXPECT_EQ(finder.next(end), end);
}

}  // namespace
}  // namespace pralo
