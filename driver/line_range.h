// The line range and start indent as the user gives them, with the checks of the entry form.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pralo {

inline constexpr const char* invalid_range_message = "Invalid values for Start and/or Stop";
inline constexpr const char* indent_range_message = "Start Indent out of range";

// The decimal value at the start of a field: blanks and tabs skipped, an optional sign, the
// digits up to the first other character; no digits give 0. Saturates far outside 32 bits.
std::int64_t field_number(std::string_view text);

struct line_range {
    std::int32_t start_line;
    std::int32_t stop_line;
};

// 1 <= start <= stop <= 2147483647, or none.
std::optional<line_range> valid_line_range(std::string_view start_text, std::string_view stop_text);

// 0 to 59, or none.
std::optional<std::int16_t> valid_start_indent(std::string_view text);

}  // namespace pralo
