// The texts of the entry form's six fields.
#pragma once

#include <cstddef>
#include <string>

namespace pralo {

constexpr std::size_t name_capacity = 254;
constexpr std::size_t number_capacity = 31;

struct field_texts {
    std::string source_name;
    std::string template_name;
    std::string output_name;
    std::string start_line_text = "1";
    std::string stop_line_text = "9999";
    std::string start_indent_text = "0";
};

// `text` cut to what a name field holds.
inline std::string field_name(std::string_view text) {
    return std::string(text.substr(0, name_capacity));
}

}  // namespace pralo
