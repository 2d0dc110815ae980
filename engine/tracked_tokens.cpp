#include "engine/tracked_tokens.h"

#include "rules/scan.h"

namespace pralo {

namespace {

bool is_quote(char c) {
    return c == '"' || c == '\'';
}

}  // namespace

tracked_tokens::tracked_tokens(const format_rules& rules) {
    for (std::size_t i = 0; i + 1 < rules.comment_list.size(); i += 2) {
        if (!rules.comment_list[i].empty()) {
            opens_.push_back(rules.comment_list[i]);
            starts_.add(rules.comment_list[i]);
            opens_starts_.add(rules.comment_list[i]);
        }
    }
    starts_.add("\"");
    starts_.add("'");
    for (int c = 0; c < 256; ++c) {
        auto byte = static_cast<unsigned char>(c);
        word_only_[byte] = !is_white_space(byte) && !is_control_character(byte);
    }
    for (const std::string& entry : rules.delimiters.entries()) {
        for (char c : entry) {
            word_only_[static_cast<unsigned char>(c)] = false;
            if (is_quote(c)) {
                delimiter_quote_[static_cast<unsigned char>(c)] = true;
            }
        }
    }
}

// A token that is a comment's open token begins with all of it; a quote that is a token
// begins a token and ends it.
bool tracked_tokens::begins_one_at(std::string_view line, std::size_t at) const {
    return (is_quote(line[at]) && stands_alone(line, at)) || opens_at(line, at);
}

bool tracked_tokens::opens_at(std::string_view line, std::size_t at) const {
    for (const std::string& open : opens_) {
        if (line.substr(at).starts_with(open)) {
            return true;
        }
    }
    return false;
}

// A word goes on over a byte that only words hold: a quote with such a byte beside it is
// part of a longer token. A quote in a delimiter is taken to stand alone.
bool tracked_tokens::stands_alone(std::string_view line, std::size_t at) const {
    if (delimiter_quote_[static_cast<unsigned char>(line[at])]) {
        return true;
    }
    bool starts = at == 0 || !word_only_[static_cast<unsigned char>(line[at - 1])];
    bool ends = at + 1 == line.size() || !word_only_[static_cast<unsigned char>(line[at + 1])];
    return starts && ends;
}

}  // namespace pralo
