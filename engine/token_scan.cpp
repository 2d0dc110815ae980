#include "engine/token_scan.h"

#include "rules/scan.h"

namespace pralo {

bool token_scan::next(std::string_view line) {
    if (next_token(rules_.delimiters, line, position, token_) < 0) {
        return false;
    }
    track_comment();
    track_quote();
    processed_ = !quote_open_ && comment_state_ != 1;
    return true;
}

void token_scan::track_comment() {
    const auto& comments = rules_.comment_list;
    if (comment_state_ != 0) {
        if (token_ == expected_close_) {
            comment_state_ = 0;
        }
        return;
    }
    for (std::size_t i = 0; i + 1 < comments.size(); i += 2) {
        if (token_ == comments[i]) {
            comment_state_ = -1;
            expected_close_ = comments[i + 1];
            return;
        }
    }
}

void token_scan::track_quote() {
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

}  // namespace pralo
