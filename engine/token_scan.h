// The walk over the tokens of one line, with its comment and quote tracking.
#pragma once

#include <cstddef>
#include <string_view>

#include "engine/byte_classes.h"
#include "engine/first_bytes.h"
#include "engine/rule_tables.h"
#include "rules/format_rules.h"

namespace pralo {

// Which tokens of a scan count as processed: a comment opened at a token is only "inside"
// from the next token on, and the scans differ in when that step happens.
enum class promotion { after_every_token, after_processed_token };

class token_scan {
  public:
    // Copies the byte classes, which the token cut reads at every byte: a copy of its own
    // lies beside the scan's state.
    explicit token_scan(const rule_tables& tables)
        : rules_(tables.rules()),
          classes_(tables.classes()),
          comment_starts_(tables.comment_starts()),
          plain_(tables.rules().regions.used) {}

    void start(promotion when) {
        when_ = when;
        position = 0;
        comment_state_ = 0;
        quote_open_ = false;
        // A plain scan processes every token.
        processed_ = plain_;
    }

    // Cuts the next token of `line` from `position`, as next_token() does; false when none
    // is left. The token's view is valid until `line` changes.
    // Kept inline: the passes call it once a token, and the call would cost as much as the cut.
    [[gnu::always_inline]] bool next(std::string_view line) {
        std::size_t start = position;
        std::size_t end = classes_.token_end(line, start);
        if (start >= line.size()) {
            // The blanks that end the line are passed over.
            position = start;
            return false;
        }
        token_ = std::string_view(line.data() + start, end - start);
        position = end;
        if (plain_) {
            return true;
        }
        track_comment();
        track_quote();
        processed_ = !quote_open_ && comment_state_ != 1;
        return true;
    }

    // For a plain scan walked by its caller: moves `start` to the next token as next() does
    // and gives its end, without keeping it.
    [[gnu::always_inline]] std::size_t cut(std::string_view line, std::size_t& start) const {
        return classes_.token_end(line, start);
    }
    // Makes [start, end) of `line` the current token of a plain scan.
    void take(std::string_view line, std::size_t start, std::size_t end) {
        token_ = std::string_view(line.data() + start, end - start);
        position = end;
    }
    const byte_classes& classes() const { return classes_; }
    // No comment or quote is tracked: the line is a mask with literals and comments gone.
    bool plain() const { return plain_; }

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
    void track_comment() {
        if (comment_state_ != 0) {
            if (token_ == expected_close_) {
                comment_state_ = 0;
            }
        } else if (comment_starts_.contains(token_[0])) {
            find_comment_open();
        }
    }

    void find_comment_open();

    void track_quote() {
        if (token_.size() != 1 || (token_[0] != '"' && token_[0] != '\'')) {
            return;
        }
        if (!quote_open_) {
            quote_char_ = token_[0];
        }
        if (token_[0] == quote_char_) {
            quote_open_ = !quote_open_;
        }
    }

    const format_rules& rules_;
    byte_classes classes_;
    first_bytes comment_starts_;
    promotion when_ = promotion::after_every_token;
    std::string_view token_;
    int comment_state_ = 0;  // 0 outside, -1 opened at this token, 1 inside
    std::string_view expected_close_;
    bool quote_open_ = false;
    char quote_char_ = 0;
    bool processed_ = false;
    // The line is a mask from the region reading: literals and comments are gone already.
    bool plain_ = false;
};

}  // namespace pralo
