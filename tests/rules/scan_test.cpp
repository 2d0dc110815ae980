#include "rules/scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pralo {
namespace {

delimiter_table table_of(std::vector<std::string> entries) {
    delimiter_table table;
    table.reset();
    for (const std::string& entry : entries) {
        table.add(entry);
    }
    return table;
}

std::vector<std::string> tokens_of(const delimiter_table& table, std::string_view line) {
    std::vector<std::string> tokens;
    std::size_t position = 0;
    std::string token;
    while (next_token(table, line, position, token) >= 0) {
        tokens.push_back(token);
    }
    return tokens;
}

TEST(first_nonblank, skips_every_kind_of_white_space) {
    EXPECT_EQ(first_nonblank(""), -1);
    EXPECT_EQ(first_nonblank(" \t\n\v\f\r"), -1);
    EXPECT_EQ(first_nonblank("  x"), 2);
    EXPECT_EQ(first_nonblank("\x01x"), 0);
    EXPECT_EQ(first_nonblank("\xA0x"), 0);
}

// Long indentation is looked at sixteen bytes at a time: the first non-blank byte is found at
// every place of texts of every length, the bytes beside the white-space codes among them.
TEST(first_nonblank, finds_the_first_other_byte_at_every_place_of_a_long_text) {
    const std::string blanks = " \t\n\v\f\r";
    const std::string others = std::string("x\x08\x0e\x1f!\x89\xa0\xff\x00", 9);
    for (std::size_t size = 0; size <= 40; ++size) {
        std::string text;
        for (std::size_t i = 0; i < size; ++i) {
            text += blanks[i % blanks.size()];
        }
        ASSERT_EQ(first_nonblank(text), -1) << "size " << size;
        for (std::size_t at = 0; at < size; ++at) {
            for (char other : others) {
                std::string one = text;
                one[at] = other;
                if (at + 1 < size) {
                    one[size - 1] = 'y';
                }
                ASSERT_EQ(first_nonblank(one), static_cast<int>(at))
                    << "size " << size << " at " << at << " byte " << int(other);
            }
        }
    }
}

// The search that may read past the end of the text finds what the plain one finds, though
// the bytes past the end are not blank: of blanks alone, and of blanks and one other byte at
// every place, on both sides of each block of sixteen.
TEST(first_nonblank, reading_past_the_end_finds_only_the_text_s_own_bytes) {
    for (std::size_t size = 0; size <= 40; ++size) {
        for (std::size_t at = 0; at <= size; ++at) {
            std::string text(size, ' ');
            if (at < size) {
                text[at] = 'x';
            }
            std::string padded = text + std::string(16, 'z');
            ASSERT_EQ(first_nonblank_readable(std::string_view(padded).substr(0, size)),
                      first_nonblank(text))
                << "size " << size << " at " << at;
        }
    }
}

TEST(find_text, is_exact_and_finds_the_first_occurrence) {
    EXPECT_EQ(find_text("", "abc"), 0);
    EXPECT_EQ(find_text("b", "abcb"), 1);
    EXPECT_EQ(find_text("B", "abc"), -1);
    EXPECT_EQ(find_text("abcd", "abc"), -1);
}

TEST(next_token, gives_words_then_minus_one_with_only_the_blank) {
    delimiter_table table = table_of({});
    EXPECT_EQ(tokens_of(table, "  if a  then b "),
              (std::vector<std::string>{"if", "a", "then", "b"}));
    std::size_t position = 3;
    std::string token = "old";
    EXPECT_EQ(next_token(table, "ab    ", position, token), -1);
    EXPECT_EQ(position, 6u);
    EXPECT_EQ(token, "");
    position = 10;
    EXPECT_EQ(next_token(table, "ab", position, token), -1);
    EXPECT_EQ(position, 10u);
}

TEST(next_token, takes_the_first_match_in_table_order_not_the_longest) {
    EXPECT_EQ(tokens_of(table_of({"(", "(*"}), "(*x"), (std::vector<std::string>{"(", "*x"}));
    EXPECT_EQ(tokens_of(table_of({"(*", "("}), "(*x"), (std::vector<std::string>{"(*", "x"}));
    EXPECT_EQ(tokens_of(table_of({";", ":="}), "a:=b;c"),
              (std::vector<std::string>{"a", ":=", "b", ";", "c"}));
}

TEST(next_token, with_an_empty_table_a_blank_does_not_end_a_word) {
    delimiter_table empty;
    EXPECT_EQ(tokens_of(empty, "  a b"), (std::vector<std::string>{"a b"}));
}

TEST(delimiter_table, keeps_long_delimiters_whole_and_any_number_of_them) {
    delimiter_table table = table_of({"begin-of-block"});
    for (int i = 0; i < 300; ++i) {
        table.add("d" + std::to_string(i));
    }
    EXPECT_EQ(table.length_at("begin-of-block x"), 14);
    EXPECT_EQ(table.length_at("d299"), 2);  // "d2" stands earlier and matches first
    EXPECT_EQ(table.entries().size(), 302u);
}

TEST(delimiter_table, the_first_entry_in_table_order_matches_among_many_of_one_first_byte) {
    struct example {
        std::vector<std::string> entries;
        const char* text;
        int length;
    };
    for (const example& e : std::vector<example>{
             {{"ab", "abc"}, "abcd", 2},
             {{"abc", "ab"}, "abcd", 3},
             {{"abc", "ab"}, "abd", 2},
             {{"abc", "a", "ab"}, "abx", 1},
             {{"abcde", "abx"}, "abcd", 0},
             {{"abc", "abc", "ab"}, "abc", 3},
             {{"ab"}, "a", 0},
         }) {
        delimiter_table few = table_of({});
        // Entries of the same first byte that match none of the texts: past a handful of
        // them the table finds a match another way, which must give the same answer.
        delimiter_table many = table_of({});
        for (int i = 0; i < 20; ++i) {
            many.add("a~" + std::to_string(i));
        }
        for (const std::string& entry : e.entries) {
            few.add(entry);
            many.add(entry);
        }
        EXPECT_EQ(few.length_at(e.text), e.length) << e.text;
        EXPECT_EQ(many.length_at(e.text), e.length) << e.text;
    }
}

TEST(upper_copy, folds_only_a_to_z) {
    EXPECT_EQ(upper_copy("begin_End \xE4z"), "BEGIN_END \xE4Z");
    EXPECT_TRUE(equal_folded("Begin", "bEGIN"));
    EXPECT_FALSE(equal_folded("Begin", "Begins"));
}

// Texts of every size up to a few words, with one pair of bytes at each place between
// filler that folds equal: only a to z and A to Z fold, whatever the place.
TEST(equal_folded, folds_a_to_z_alone_at_every_place) {
    struct pair {
        char left;
        char right;
        bool equal;
    };
    const std::vector<pair> pairs = {
        {'a', 'A', true},        {'z', 'Z', true},        {'q', 'q', true},
        {'A', 'B', false},       {'@', '`', false},       {'[', '{', false},
        {'^', '~', false},       {'\xC1', '\xE1', false}, {'\x80', '\xA0', false},
        {'\xFA', '\xDA', false}, {'\0', ' ', false},
    };
    for (std::size_t size = 1; size <= 20; ++size) {
        for (std::size_t at = 0; at < size; ++at) {
            for (const pair& p : pairs) {
                std::string left(size, 'k');
                std::string right(size, 'K');
                left[at] = p.left;
                right[at] = p.right;
                EXPECT_EQ(equal_folded(left, right), p.equal) << size << " " << at << " " << left;
                EXPECT_EQ(equal_folded(right, left), p.equal) << size << " " << at << " " << left;
            }
        }
        EXPECT_FALSE(equal_folded(std::string(size, 'k'), std::string(size + 1, 'k')));
    }
    EXPECT_TRUE(equal_folded("", ""));
}

TEST(decimal_value, reads_a_signed_prefix_modulo_65536) {
    struct example {
        const char* text;
        int value;
    };
    for (const example& e : std::vector<example>{{"12abc", 12},
                                                 {"-3", -3},
                                                 {"+7", 7},
                                                 {"x", 0},
                                                 {"", 0},
                                                 {" \t42", 42},
                                                 {"32768", -32768},
                                                 {"65537", 1},
                                                 {"-", 0}}) {
        EXPECT_EQ(decimal_value(e.text), e.value) << e.text;
    }
}

}  // namespace
}  // namespace pralo
