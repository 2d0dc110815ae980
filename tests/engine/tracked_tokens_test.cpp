/*
 * Checks the line filter tracked_tokens::may_be_in against scan_tracks, which walks the same line
 * token by token with a real token_scan. Both are built from the same format_rules, so a
 * difference comes from how they read the line. The fixed cases demand the same answer from both.
 * The random lines demand one direction only: the filter may say true for a line where the scan
 * finds nothing, but not false where it finds something.
 */
#include "engine/tracked_tokens.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/rule_tables.h"
#include "engine/token_scan.h"
#include "engine_fixture.h"

namespace pralo {
namespace {

// The open tokens of comments are delimiters, which keep them whole.
const char* const pascal_like =
    "DELIMITERS:\n(* { }\n:= ; ( )\n\nCOMMENTS:\n(* (*\n{ {\n\nBLOCKS:\nbegin 2 end 2\n\n"
    "KEYWORDS:\nbegin\n";

// Whether a scan of `line` meets a token that it tracks: a comment's open token or a lone
// quote.
bool scan_tracks(const format_rules& rules, std::string_view line) {
    rule_tables tables(rules);
    token_scan scan(tables);
    scan.start(promotion::after_every_token);
    while (scan.next(line)) {
        std::string_view token = scan.token();
        // The whole token must be the quote; one that is part of a longer token does not count.
        if (token == "\"" || token == "'") {
            return true;
        }
        // Open tokens stand at the even places, each followed by its partner, which is not
        // compared. Testing i + 1 also keeps an empty list from wrapping below zero.
        for (std::size_t i = 0; i + 1 < rules.comment_list.size(); i += 2) {
            if (token == rules.comment_list[i]) {
                return true;
            }
        }
        scan.finish_token();
    }
    return false;
}

struct tracked_case {
    std::string line;
    bool may_hold;
};

TEST(tracked_tokens, tell_the_lines_that_may_hold_a_comment_open_or_a_lone_quote) {
    format_rules rules = testing::rules_from(pascal_like);
    tracked_tokens tracked(rules);
    for (const tracked_case& c : std::vector<tracked_case>{
             {"x := f(a);", false},
             {"WriteLn('text');", false},
             {"s := 'it''s';", false},
             {"a := b; { note }", true},
             {"f(* x *)", true},
             {"(x)", false},
             {"' lone", true},
             {"x:='", true},
             {"a ' b", true},
             {"\"a\"", false},
             {"\"", true},
         }) {
        EXPECT_EQ(tracked.may_be_in(c.line), c.may_hold) << c.line;
        EXPECT_EQ(scan_tracks(rules, c.line), c.may_hold) << c.line;
    }
}

// Whatever a scan tracks, the line is one that may hold it: under templates whose quotes are
// words, delimiters, or parts of delimiters, on random lines.
TEST(tracked_tokens, miss_nothing_a_scan_tracks) {
    const std::vector<std::string> templates = {
        pascal_like,
        "DELIMITERS:\n'\n:= ; ( )\n\nCOMMENTS:\n(* *)\n",
        "DELIMITERS:\n'\n(* :=\n; ( )\n\nCOMMENTS:\n(* (*\n",
        "DELIMITERS:\n'' ; ( )\n\nCOMMENTS:\n/* */\n// /\n",
        "DELIMITERS:\n{ } ; \"\n\nCOMMENTS:\n/*pralo */\n",
    };
    const std::vector<std::string> pieces = {"'",  "\"", ":=", "=",  ";",     "(",   ")",  "*",
                                             "{",  "}",  "/",  "x",  " ",     "\t",  "''", "'a",
                                             "a'", "(*", "/*", "//", "pralo", "\x01"};
    // The fixed seed repeats the same lines on each run. The generator runs on from one template
    // to the next, so changing the templates or rounds shifts the lines that follow.
    std::mt19937 random(20270104);
    for (const std::string& tpl : templates) {
        format_rules rules = testing::rules_from(tpl);
        tracked_tokens tracked(rules);
        for (int round = 0; round < 2000; ++round) {
            std::string line;
            // Zero to six pieces, so the empty line is tried too.
            for (std::size_t count = random() % 7; count > 0; --count) {
                line += pieces[random() % pieces.size()];
            }
            if (scan_tracks(rules, line)) {
                ASSERT_TRUE(tracked.may_be_in(line)) << tpl << "\n" << line;
            }
        }
    }
}

}  // namespace
}  // namespace pralo
