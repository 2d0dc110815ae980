// The numbers of the entry form and their checks, shared with the headless program.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pralo {

constexpr std::int32_t largest_line_number = 2147483647;
constexpr std::int16_t largest_start_indent = 59;

inline constexpr const char* invalid_range_message = "Invalid values for Start and/or Stop";
inline constexpr const char* indent_range_message = "Start Indent out of range";

// The value of a form number: blanks and tabs skipped, an optional sign, the digits up to the
// first other character; no digits give 0. Values beyond 64 bits are held at the limit.
std::int64_t form_number(std::string_view text);

struct line_range {
    std::int32_t start_line;
    std::int32_t stop_line;
};

// 1 <= start <= stop <= largest_line_number, or none.
std::optional<line_range> valid_line_range(std::string_view start_text, std::string_view stop_text);

// 0 to largest_start_indent, or none.
std::optional<std::int16_t> valid_start_indent(std::string_view text);

}  // namespace pralo
