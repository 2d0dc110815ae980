// Group alignment: a run of consecutive lines that hold the same alignment token, at the
// same indentation, is aligned at once, so that formatting the result again changes nothing.
#include <algorithm>

#include "engine/formatter.h"

namespace pralo {

namespace {

bool operator_byte(char c) {
    return std::string_view("=<>!+-*/%&|^:~").find(c) != std::string_view::npos;
}

struct found_token {
    std::size_t at = std::string_view::npos;
    std::size_t token = 0;
};

// Whether the token at `at` is part of a longer operator ("=" in "==").
bool joined(std::string_view code, std::size_t at, std::size_t length) {
    std::size_t end = at + length;
    return (at > 0 && operator_byte(code[at - 1])) ||
           (end < code.size() && operator_byte(code[end]));
}

// The first token of `tokens` in `code` that is no part of a longer operator; of two at one
// place, the one listed first.
found_token first_token(std::string_view code, const text_index& tokens) {
    const first_bytes& starts = tokens.starts();
    for (std::size_t at = starts.find_in(code, 0); at < code.size();
         at = starts.find_in(code, at + 1)) {
        std::size_t first = text_index::none;
        tokens.each_at(code, at, [&](std::size_t token, std::size_t length) {
            if (token < first && !joined(code, at, length)) {
                first = token;
            }
        });
        if (first != text_index::none) {
            return {at, first};
        }
    }
    return {};
}

std::size_t indentation(std::string_view line) {
    std::size_t first = line.find_first_not_of(' ');
    return first == std::string_view::npos ? line.size() : first;
}

// The length of the text before `at` without the blanks that end it.
std::size_t left_side(std::string_view line, std::size_t at) {
    std::size_t end = line.substr(0, at).find_last_not_of(' ');
    return end == std::string_view::npos ? 0 : end + 1;
}

}  // namespace

bool formatter::group_line(std::string_view line) {
    found_token found;
    if (held_.start == line_start::code) {
        std::string_view code = held_scan_text();
        // The trimmed line may be shorter than its code.
        found = first_token(code.substr(0, std::min(code.size(), line.size())), group_tokens_);
    }
    bool member = found.at != std::string_view::npos && left_side(line, found.at) > 0 &&
                  !held_leaves_bracket_;
    if (!group_.empty() && (!member || group_.front().token != found.token ||
                            indentation(group_.front().text) != indentation(line))) {
        flush_group();
    }
    if (member) {
        group_.push_back(grouped_line{std::string(line), found.at, found.token});
    }
    return member;
}

// A line alone keeps its blanks; a group stands at one blank after its longest left side.
void formatter::flush_group() {
    if (group_.size() > 1) {
        std::size_t column = 0;
        for (const grouped_line& line : group_) {
            column = std::max(column, left_side(line.text, line.at) + 1);
        }
        for (grouped_line& line : group_) {
            std::size_t left = left_side(line.text, line.at);
            line.text.replace(left, line.at - left, column - left, ' ');
        }
    }
    for (const grouped_line& line : group_) {
        out_.write_line(line.text);
    }
    group_.clear();
}

}  // namespace pralo
