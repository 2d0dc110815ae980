// The walk over the tokens of one line, with its comment and quote tracking.
#pragma once

#include <cstddef>
#include <string_view>

#include "rules/format_rules.h"

namespace pralo {

// Which tokens of a scan count as processed: a comment opened at a token is only "inside"
// from the next token on, and the scans differ in when that step happens.
enum class promotion { after_every_token, after_processed_token };

class token_scan {
public:
    explicit token_scan(const format_rules& rules) : rules_(rules) {}

    void start(promotion when) {
        when_ = when;
        position = 0;
        comment_state_ = 0;
        quote_open_ = false;
    }

    // Cuts the next token of `line` from `position`; false when none is left. The token's
    // view is valid until `line` changes.
    bool next(std::string_view line);

    std::string_view token() const { return token_; }
    // Index of the current token in the scanned line.
    std::size_t token_start() const { return position - token_.size(); }
    // False for a token inside a quoted string or inside a comment.
    bool processed() const { return processed_; }
    // Ends the handling of the current token; call once per token after next().
    void finish_token() {
        if (comment_state_ == -1 && (processed_ || when_ == promotion::after_every_token)) {
            comment_state_ = 1;
        }
    }

    std::size_t position = 0;

private:
    void track_comment();
    void track_quote();

    const format_rules& rules_;
    promotion when_ = promotion::after_every_token;
    std::string_view token_;
    int comment_state_ = 0;  // 0 outside, -1 opened at this token, 1 inside
    std::string_view expected_close_;
    bool quote_open_ = false;
    char quote_char_ = 0;
    bool processed_ = false;
};

}  // namespace pralo
