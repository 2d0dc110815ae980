#include "engine/token_scan.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "rules/scan.h"

namespace pralo {
namespace {

std::string processed_tokens(const format_rules& rules, std::string_view line, promotion when) {
    token_scan scan(rules);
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
        token_scan scan(rules);
        scan.start(promotion::after_every_token);
        std::size_t position = 0;
        std::string_view expected;
        while (next_token(rules.delimiters, line, position, expected) >= 0) {
            ASSERT_TRUE(scan.next(line)) << line;
            EXPECT_EQ(scan.token(), expected) << line;
            EXPECT_EQ(scan.position, position) << line;
            scan.finish_token();
        }
        EXPECT_FALSE(scan.next(line)) << line;
        EXPECT_EQ(scan.position, position) << line;
    }
}

}  // namespace
}  // namespace pralo
