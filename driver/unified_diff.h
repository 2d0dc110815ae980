// A unified diff of two texts, line by line.
#pragma once

#include <string>
#include <string_view>

namespace pralo {

// Empty when the texts are equal; otherwise "--- old_label", "+++ new_label" and hunks with
// three lines of context.
std::string unified_diff(std::string_view old_text, std::string_view new_text,
                         std::string_view old_label, std::string_view new_label);

}  // namespace pralo
