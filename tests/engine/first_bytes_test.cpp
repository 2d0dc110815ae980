#include "engine/first_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace pralo {
namespace {

// find_in looks at eight bytes with one test: a byte of the set at every place, on either
// side of each group of eight and in the short rest, is found, and the first one wins.
TEST(first_bytes, find_in_finds_the_first_byte_of_the_set_wherever_it_stands) {
    first_bytes brackets;
    brackets.add("(");
    brackets.add("]");
    for (std::size_t size = 0; size <= 20; ++size) {
        std::string text(size, 'x');
        EXPECT_EQ(brackets.find_in(text, 0), size) << "size " << size;
        for (std::size_t at = 0; at < size; ++at) {
            std::string one = text;
            one[at] = '(';
            for (std::size_t from = 0; from <= size; ++from) {
                std::size_t expected = from <= at ? at : size;
                EXPECT_EQ(brackets.find_in(one, from), expected)
                    << "size " << size << " at " << at << " from " << from;
            }
            if (at + 1 < size) {
                one[size - 1] = ']';
                EXPECT_EQ(brackets.find_in(one, 0), at) << "size " << size << " at " << at;
            }
        }
    }
}

// Bytes above 127 index the set as unsigned bytes.
TEST(first_bytes, find_in_reads_bytes_above_127) {
    first_bytes set;
    set.add("\xe9");
    EXPECT_EQ(set.find_in("abcdefghij\xe9", 0), 10U);
}

}  // namespace
}  // namespace pralo
