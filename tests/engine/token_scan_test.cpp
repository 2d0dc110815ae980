#include "engine/token_scan.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"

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
    format_rules rules =
        testing::rules_from("DELIMITERS:\n; \" '\n\nCOMMENTS:\n/* */ (* *)\n");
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

}  // namespace
}  // namespace pralo
