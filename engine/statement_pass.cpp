// Continued lines: a statement that goes on past its line, the lines inside an unclosed
// bracket, and the statements under labels that stand one step in.
#include <algorithm>

#include "engine/formatter.h"
#include "rules/scan.h"

namespace pralo {

namespace {

bool word_byte(char c) {
    auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || c == '_';
}

bool code_byte(char c) {
    return c != comment_byte && !is_white_space(static_cast<unsigned char>(c));
}

// `code` ends with `token`, a word token as a whole word, letters in either case.
bool ends_with_token(std::string_view code, std::string_view token) {
    if (token.size() > code.size()) {
        return false;
    }
    std::size_t at = code.size() - token.size();
    if (!equal_folded(code.substr(at), token)) {
        return false;
    }
    return !word_byte(token.front()) || at == 0 || !word_byte(code[at - 1]);
}

bool opens_at(std::string_view code, std::size_t at, std::string_view token) {
    return code.substr(at, token.size()) == token;
}

}  // namespace

// Inside a bracket a line stands where the innermost one says; a line that begins by
// closing it stands where the bracket's own line stood.
std::int16_t formatter::bracket_indentation() const {
    const open_bracket& inner = brackets_.back();
    std::string_view code = scan_text();
    for (const bracket_pair& pair : rules_.style.brackets) {
        if (opens_at(code, 0, pair.close)) {
            return static_cast<std::int16_t>(inner.line_indentation);
        }
    }
    return static_cast<std::int16_t>(inner.column);
}

void formatter::note_brackets(std::string_view code, std::size_t indentation) {
    const auto step = rules_.auto_indent;
    const auto line_indent = static_cast<int>(indentation);
    for (std::size_t at = 0; at < code.size(); ++at) {
        for (const bracket_pair& pair : rules_.style.brackets) {
            if (opens_at(code, at, pair.open)) {
                std::size_t after = at + pair.open.size();
                std::size_t rest = after;
                while (rest < code.size() && !code_byte(code[rest])) {
                    ++rest;
                }
                // A bracket that ends its line has nothing to align to.
                bool align = rules_.style.bracket == bracket_style::align && rest < code.size();
                int column = align ? line_indent + static_cast<int>(after) : line_indent + step;
                brackets_.push_back(open_bracket{column, line_indent});
                at = after - 1;
                break;
            }
            if (opens_at(code, at, pair.close)) {
                if (!brackets_.empty()) {
                    brackets_.pop_back();
                }
                at += pair.close.size() - 1;
                break;
            }
        }
    }
}

bool formatter::ends_statement(std::string_view code) const {
    for (const std::string& token : rules_.style.statement_ends) {
        if (ends_with_token(code, token)) {
            return true;
        }
    }
    return false;
}

// Called once a code line's indentation is known: what the lines after it continue.
void formatter::follow_statement(std::size_t indentation) {
    std::string_view code = scan_text();
    if (starts_block_) {
        body_depth_ = 0;
        wrapped_ = false;
    }
    note_brackets(code, indentation);
    if (!brackets_.empty() || !rules_.style.continues_statements()) {
        return;
    }
    std::size_t end = code.size();
    while (end > 0 && !code_byte(code[end - 1])) {
        --end;
    }
    if (end == 0) {
        return;
    }
    code = code.substr(0, end);
    bool outer = current_indent + pending_indent <= 0;
    if (outer || ends_statement(code)) {
        body_depth_ = 0;
        wrapped_ = false;
    } else if (!wrapped_ && (code.back() == ')' || word_byte(code.back()))) {
        // A condition or a keyword such as else: a body of one statement follows.
        ++body_depth_;
    } else {
        wrapped_ = true;
    }
}

std::int16_t formatter::next_continuation() const {
    auto depth = static_cast<std::int16_t>(body_depth_ + (wrapped_ ? 1 : 0));
    return static_cast<std::int16_t>(depth + (continuation_flag ? 1 : 0));
}

// The first label of a level moves the level one step in for the statements under it.
void formatter::enter_label(std::string_view token) {
    if (rules_.style.label != label_style::in) {
        return;
    }
    const auto& labels = rules_.style.labels;
    if (std::find(labels.begin(), labels.end(), token) == labels.end()) {
        return;
    }
    if (label_levels_.empty() || label_levels_.back() != current_indent) {
        current_indent = static_cast<std::int16_t>(current_indent + rules_.auto_indent);
        label_levels_.push_back(current_indent);
    }
}

// A block that closes at a level of labels closes that level too.
void formatter::leave_labels() {
    if (!label_levels_.empty() && label_levels_.back() == current_indent) {
        current_indent = static_cast<std::int16_t>(current_indent - rules_.auto_indent);
        label_levels_.pop_back();
    }
}

}  // namespace pralo
