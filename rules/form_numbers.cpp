#include "rules/form_numbers.h"

#include <limits>

namespace pralo {

std::int64_t form_number(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        negative = text[at] == '-';
        ++at;
    }
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        int digit = text[at] - '0';
        value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
    }
    return negative ? -value : value;
}

std::optional<line_range> valid_line_range(std::string_view start_text,
                                           std::string_view stop_text) {
    std::int64_t start = form_number(start_text);
    std::int64_t stop = form_number(stop_text);
    if (start < 1 || start > stop || stop > largest_line_number) {
        return std::nullopt;
    }
    return line_range{static_cast<std::int32_t>(start), static_cast<std::int32_t>(stop)};
}

std::optional<std::int16_t> valid_start_indent(std::string_view text) {
    std::int64_t indent = form_number(text);
    if (indent < 0 || indent > largest_start_indent) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(indent);
}

}  // namespace pralo
