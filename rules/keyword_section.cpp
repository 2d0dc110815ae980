// The KEYWORDS section.
#include <array>
#include <utility>

#include "rules/scan.h"
#include "rules/template_body.h"
#include "rules/template_file.h"

namespace pralo {

namespace {

constexpr std::array<std::pair<std::string_view, std::uint16_t>, 7> codes = {{
    {"1", action_first_on_line},
    {"CR", action_cr},
    {"CA", action_ca},
    {"CB", action_cb},
    {"RS", action_rs},
    {">", action_continue},
    {"<", action_outdent},
}};

// The action bit of a code, or 0 when the field is no code.
std::uint16_t code_bit(std::string_view upper_field) {
    for (const auto& [code, bit] : codes) {
        if (upper_field == code) {
            return bit;
        }
    }
    return 0;
}

void enter_code(keyword_entry& entry, std::uint16_t bit) {
    if (bit == action_first_on_line) {
        entry.actions |= bit;
    } else if (entry.actions & action_first_on_line) {
        entry.first_actions |= bit;
    } else {
        entry.actions |= bit;
    }
}

std::optional<template_error> read_keyword_line(const std::string& line, int line_number,
                                                format_rules& rules) {
    field_cutter fields(rules.delimiters, line);
    std::string_view field;
    if (!fields.next(field)) {
        return std::nullopt;
    }
    int bucket = keyword_bucket(field);
    if (bucket < 0) {
        return error_at("Invalid keyword on line: ", line_number);
    }
    auto& entries = rules.keyword_table[static_cast<std::size_t>(bucket)];
    entries.push_back(keyword_entry{std::string(field), 0, 0});
    std::string upper_field;
    while (fields.next(field)) {
        upper_copy(field, upper_field);
        std::uint16_t bit = code_bit(upper_field);
        if (bit == 0) {
            return template_error{{"Invalid argument field: " + upper_field,
                                   "Template file line number: " + std::to_string(line_number)},
                                  line_number};
        }
        enter_code(entries.back(), bit);
    }
    return std::nullopt;
}

}  // namespace

std::optional<template_error> read_keywords(template_input& in, format_rules& rules) {
    if (!rules.delimiters_loaded) {
        return error_of("DELIMITERS section must preceed all others.");
    }
    for (auto& bucket : rules.keyword_table) {
        bucket.clear();
    }
    // A section without a body leaves the table empty.
    body_status status;
    return read_body(in, status, [&](const std::string& line) {
        return read_keyword_line(line, in.line_number(), rules);
    });
}

}  // namespace pralo
