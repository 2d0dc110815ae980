#include "rules/scan.h"

namespace pralo {

int first_nonblank(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!is_white_space(static_cast<unsigned char>(text[i]))) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int find_text(std::string_view needle, std::string_view text) {
    std::size_t found = text.find(needle);
    return found == std::string_view::npos ? -1 : static_cast<int>(found);
}

int next_token(const delimiter_table& table, std::string_view line, std::size_t& position,
               std::string_view& token) {
    token = {};
    if (position >= line.size()) {
        return -1;
    }
    while (position < line.size() &&
           (is_white_space(static_cast<unsigned char>(line[position])) ||
            is_control_character(static_cast<unsigned char>(line[position])))) {
        ++position;
    }
    if (position >= line.size()) {
        return -1;
    }
    std::size_t start = position;
    int length = table.length_at(line.substr(position));
    if (length > 0) {
        position += static_cast<std::size_t>(length);
    } else {
        // A control byte ends a word as a blank does.
        do {
            ++position;
        } while (position < line.size() &&
                 !is_control_character(static_cast<unsigned char>(line[position])) &&
                 table.length_at(line.substr(position)) == 0);
    }
    token = line.substr(start, position - start);
    return static_cast<int>(token.size());
}

int next_token(const delimiter_table& table, std::string_view line, std::size_t& position,
               std::string& token) {
    std::string_view view;
    int length = next_token(table, line, position, view);
    token.assign(view);
    return length;
}

std::string upper_copy(std::string_view source) {
    std::string target;
    upper_copy(source, target);
    return target;
}

void upper_copy(std::string_view source, std::string& target) {
    target.assign(source);
    for (char& c : target) {
        c = upper_char(c);
    }
}

bool equal_folded(std::string_view left, std::string_view right) {
    if (left.size() != right.size()) {
        return false;
    }
    for (std::size_t i = 0; i < left.size(); ++i) {
        if (upper_char(left[i]) != upper_char(right[i])) {
            return false;
        }
    }
    return true;
}

std::int16_t decimal_value(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && is_white_space(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    std::uint16_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = static_cast<std::uint16_t>(value * 10u + static_cast<unsigned>(text[i] - '0'));
    }
    if (negative) {
        value = static_cast<std::uint16_t>(0u - value);
    }
    return static_cast<std::int16_t>(value);
}

}  // namespace pralo
