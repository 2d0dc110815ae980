// The DELIMITERS, COMMENTS and BLOCKS sections.
#include "rules/scan.h"
#include "rules/template_body.h"
#include "rules/template_file.h"

namespace pralo {

namespace {

constexpr const char* delimiters_first = "DELIMITERS section must preceed all others.";

}  // namespace

std::optional<template_error> read_delimiters(template_input& in, format_rules& rules) {
    rules.delimiters.reset();
    body_status status;
    read_body(in, status, [&](const std::string& line) {
        // Each field joins the table at once, so the next field is cut with it.
        field_cutter fields(rules.delimiters, line);
        for (std::string_view field; fields.next(field);) {
            rules.delimiters.add(field);
        }
        return std::optional<template_error>();
    });
    if (status == body_status::missing) {
        return error_of("Delimiters not found");
    }
    rules.delimiters_loaded = true;
    return std::nullopt;
}

std::optional<template_error> read_comments(template_input& in, format_rules& rules) {
    if (!rules.delimiters_loaded) {
        return error_of(delimiters_first);
    }
    rules.comment_list.clear();
    int line_count = 0;
    body_status status;
    read_body(in, status, [&](const std::string& line) {
        line_count = 0;
        field_cutter fields(rules.delimiters, line);
        for (std::string_view field; fields.next(field); ++line_count) {
            rules.comment_list.emplace_back(field);
        }
        return std::optional<template_error>();
    });
    if (status == body_status::missing) {
        return error_of("Comment delimiters not found");
    }
    // An odd total would leave the last open token without a close token.
    if (line_count % 2 != 0 || rules.comment_list.size() % 2 != 0) {
        return error_of("Invalid number of comment tokens");
    }
    return std::nullopt;
}

std::optional<template_error> read_blocks(template_input& in, format_rules& rules) {
    if (!rules.delimiters_loaded) {
        return error_of(delimiters_first);
    }
    rules.block_list.clear();
    body_status status;
    auto error =
        read_body(in, status, [&](const std::string& line) -> std::optional<template_error> {
            int count = 0;
            field_cutter fields(rules.delimiters, line);
            for (std::string_view field; fields.next(field);) {
                ++count;
                if (count % 2 != 0) {
                    rules.block_list.push_back(block_entry{std::string(field), 1});
                    continue;
                }
                std::int16_t index = decimal_value(field);
                if (index < 1 || index > 3) {
                    return error_at("Invalid block indent index on line number: ",
                                    in.line_number());
                }
                rules.block_list.back().indent_index = index;
            }
            // Every line is checked, not only the last: a token without an index has no meaning.
            if (count % 2 != 0) {
                return error_on_line("Even number of block tokens required", in.line_number());
            }
            return std::nullopt;
        });
    if (status == body_status::missing) {
        return error_of("Block tokens not found");
    }
    return error;
}

}  // namespace pralo
