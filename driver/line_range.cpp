#include "driver/line_range.h"

#include <limits>

namespace pralo {

std::int64_t field_number(std::string_view text) {
    constexpr std::int64_t ceiling = std::int64_t{1} << 40;
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = std::min(ceiling, value * 10 + (text[i] - '0'));
    }
    return negative ? -value : value;
}

std::optional<line_range> valid_line_range(std::string_view start_text,
                                           std::string_view stop_text) {
    std::int64_t start = field_number(start_text);
    std::int64_t stop = field_number(stop_text);
    if (start < 1 || start > stop || stop > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return line_range{static_cast<std::int32_t>(start), static_cast<std::int32_t>(stop)};
}

std::optional<std::int16_t> valid_start_indent(std::string_view text) {
    std::int64_t indent = field_number(text);
    if (indent < 0 || indent > 59) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(indent);
}

}  // namespace pralo
