#include "engine/token_scan.h"

#include <gtest/gtest.h>

#include "engine/byte_classes.h"
#include "engine_fixture.h"
#include "rules/scan.h"

namespace pralo {
namespace {

std::string processed_tokens(const format_rules& rules, std::string_view line, promotion when) {
    rule_tables tables(rules);
    token_scan scan(tables);
    scan.start(when);
    std::string tokens;
    while (scan.next(line)) {
        if (scan.processed()) {
            tokens += "[" + std::string(scan.token()) + "]";
        }
        scan.finish_token();
    }
    return tokens;
}

struct scan_case {
    std::string line;
    std::string every_token;
    std::string processed_token;
};

TEST(token_scan, skips_quoted_strings_and_the_inside_of_comments) {
    format_rules rules = testing::rules_from("DELIMITERS:\n; \" '\n\nCOMMENTS:\n/* */ (* *)\n");
    for (const scan_case& c : std::vector<scan_case>{
             {"a /* b */ c", "[a][/*][*/][c]", "[a][/*][*/][c]"},
             {"a \"b c\" d", "[a][\"][d]", "[a][\"][d]"},
             {"a 'b' \"c' d\" e", "[a]['][\"][e]", "[a]['][\"][e]"},
             {"(* a */ b *) c", "[(*][*)][c]", "[(*][*)][c]"},
             {"/* it's */ x ' y", "[/*]['][y]", "[/*]['][y]"},
             {"\" /* \" x */ y", "[*/][y]", "[\"][*/][y]"},
             {"a /* b", "[a][/*]", "[a][/*]"},
         }) {
        EXPECT_EQ(processed_tokens(rules, c.line, promotion::after_every_token), c.every_token)
            << c.line;
        EXPECT_EQ(processed_tokens(rules, c.line, promotion::after_processed_token),
                  c.processed_token)
            << c.line;
    }
}

// The scan cuts `line` into the tokens that next_token() cuts, at the same places.
void expect_cut_as_next_token(const format_rules& rules, const std::string& line) {
    rule_tables tables(rules);
    token_scan scan(tables);
    scan.start(promotion::after_every_token);
    std::size_t position = 0;
    std::string_view expected;
    while (next_token(rules.delimiters, line, position, expected) >= 0) {
        ASSERT_TRUE(scan.next(line)) << line;
        ASSERT_EQ(scan.token(), expected) << line;
        ASSERT_EQ(scan.position, position) << line;
        ASSERT_EQ(scan.token_start(), position - expected.size()) << line;
        scan.finish_token();
    }
    EXPECT_FALSE(scan.next(line)) << line;
    EXPECT_EQ(scan.position, position) << line;
}

// Cut by the bits of its bytes, a line of up to 64 bytes gives the same tokens too, where
// the delimiters begin with few enough bytes.
void expect_bit_cut_as_next_token(const format_rules& rules, const std::string& line,
                                  bool few_first_bytes) {
    byte_classes classes(rules.delimiters);
    std::uint64_t ends = 0;
    if (!classes.read_bits(line, ends)) {
        ASSERT_TRUE(line.size() > byte_classes::most_bits || !few_first_bytes) << line;
        return;
    }
    std::size_t position = 0;
    std::size_t at = 0;
    std::string_view expected;
    while (next_token(rules.delimiters, line, position, expected) >= 0) {
        std::size_t start = at;
        std::size_t end = classes.token_end(line, start, ends);
        ASSERT_EQ(start, position - expected.size()) << line;
        ASSERT_EQ(end, position) << line;
        at = end;
    }
    std::size_t start = at;
    classes.token_end(line, start, ends);
    EXPECT_GE(start, line.size()) << line;
}

#if defined(__SSE2__)
// Read by their masks, the words of a line of up to 64 bytes begin and end where next_token
// finds a word, and the white space is marked, where each byte that begins a longer delimiter
// is a delimiter alone: then no word begins with such a byte.
void expect_words_as_next_token(const format_rules& rules, const std::string& line) {
    byte_classes classes(rules.delimiters);
    byte_classes::line_words words{};
    if (!classes.words_by_masks() || !classes.read_words(line, words)) {
        return;
    }
    std::uint64_t starts = 0;
    std::size_t position = 0;
    std::string_view token;
    while (next_token(rules.delimiters, line, position, token) >= 0) {
        std::size_t start = position - token.size();
        if (classes.begins_delimiter(token[0])) {
            continue;
        }
        starts |= std::uint64_t{1} << start;
        std::uint64_t rest = words.ends >> start;
        std::size_t end = rest == 0 ? line.size() : start + std::size_t(__builtin_ctzll(rest));
        ASSERT_EQ(end, position) << line;
    }
    EXPECT_EQ(words.starts, starts) << line;
    std::uint64_t white = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        auto byte = static_cast<unsigned char>(line[i]);
        white |= std::uint64_t{is_white_space(byte) || is_control_character(byte)} << i;
    }
    EXPECT_EQ(words.white, white) << line;
}
#endif

TEST(token_scan, cuts_the_tokens_that_next_token_cuts) {
    format_rules rules;
    rules.delimiters.reset();
    for (const char* delimiter : {"(", "(*", ":=", ":", "=", "*)", "\t"}) {
        rules.delimiters.add(delimiter);
    }
    std::uint32_t seed = 12345;
    auto next_random = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    const std::string alphabet = "ab(*):= \t\x01\xE9";
    for (int round = 0; round < 2000; ++round) {
        std::string line;
        for (unsigned length = next_random() % 24; length > 0; --length) {
            line += alphabet[next_random() % alphabet.size()];
        }
        expect_cut_as_next_token(rules, line);
        expect_bit_cut_as_next_token(rules, line, true);
    }
}

// Delimiter tables that take each path of the cut: longer delimiters that share a first byte,
// longer ones whose first byte is no delimiter alone, or is one, bytes from 128 on, letters,
// and more first bytes than a few.
std::vector<std::vector<std::string>> cut_tables() {
    return {
        {"(", "(*", ":=", ":", "=", "*)", "\t"},
        {":=", ":", "<<=", "<<", "<", ";", "(", ")"},
        {"->", "-->", "::", "(", ")"},
        {"\xE9\xE9", "\xA0", "\x7F", "|||", "||", "|"},
        {"x", "xy", "yx"},
        {";", ",", ".", "(", ")", "{", "}", "[", "]", "<", ">", "+",
         "-", "*", "/", "%", "&", "|", "^", "!", "~", "?", ":"},
    };
}

TEST(token_scan, cuts_long_lines_as_next_token_does_for_every_kind_of_table) {
    std::uint32_t seed = 987;
    auto next_random = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    // Words long and short, so that tokens and blank runs end at every distance, in lines of
    // every length.
    const std::string alphabet = "aaaab(*):=  \t\x01\x1F\x7F\x80\xA0\xE9\xFF-><|;xy\"'";
    for (const std::vector<std::string>& delimiters : cut_tables()) {
        format_rules rules;
        rules.delimiters.reset();
        for (const std::string& delimiter : delimiters) {
            rules.delimiters.add(delimiter);
        }
        for (int round = 0; round < 1500; ++round) {
            std::string line;
            for (unsigned length = next_random() % 150; length > 0; --length) {
                line += alphabet[next_random() % alphabet.size()];
            }
            expect_cut_as_next_token(rules, line);
            expect_bit_cut_as_next_token(rules, line, delimiters.size() < 8);
#if defined(__SSE2__)
            expect_words_as_next_token(rules, line);
#endif
        }
    }
}

TEST(token_scan, ends_at_trailing_blanks_and_leaves_a_position_past_the_end) {
    format_rules rules = testing::rules_from("DELIMITERS:\n;\n");
    rule_tables tables(rules);
    token_scan scan(tables);
    scan.start(promotion::after_every_token);
    ASSERT_TRUE(scan.next("ab; \t\x01 "));
    ASSERT_TRUE(scan.next("ab; \t\x01 "));
    EXPECT_EQ(scan.token(), ";");
    EXPECT_FALSE(scan.next("ab; \t\x01 "));
    EXPECT_EQ(scan.position, 7u);
    scan.position = 12;
    EXPECT_FALSE(scan.next("ab; \t\x01 "));
    EXPECT_EQ(scan.position, 12u);
}

}  // namespace
}  // namespace pralo
