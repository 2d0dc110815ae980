// The GENERAL section: alignment tokens, comment column and case, indent step, left margin.
#include <vector>

#include "rules/scan.h"
#include "rules/template_body.h"
#include "rules/template_file.h"

namespace pralo {

namespace {

bool starts_directive(std::string_view text, std::string_view upper, std::string_view lower) {
    return text.starts_with(upper) || text.starts_with(lower);
}

std::optional<template_error> read_align(std::string_view fields_text, int line_number,
                                         format_rules& rules, message_sink& warnings) {
    field_cutter fields(rules.delimiters, fields_text);
    int count = 0;
    for (std::string_view field; fields.next(field); ++count) {
        if (count % 2 == 0) {
            rules.align_list.push_back(align_entry{std::string(field), 0});
            continue;
        }
        rules.align_list.back().range = decimal_value(field);
        if (rules.align_list.back().range == 0) {
            warnings.message("Warning - Alignment range set to 0 for token");
        }
    }
    if (count % 2 != 0) {
        return error_at("Invalid number of align arguments on line: ", line_number);
    }
    return std::nullopt;
}

void read_comment_settings(std::string_view fields_text, int line_number, format_rules& rules,
                           message_sink& warnings) {
    rules.comment_case = 0;
    field_cutter fields(rules.delimiters, fields_text);
    for (std::string_view field; fields.next(field);) {
        if (field == "lc" || field == "LC") {
            rules.comment_case |= comment_case_lower;
        } else if (field == "uc" || field == "UC") {
            rules.comment_case |= comment_case_upper;
        } else if (std::int16_t column = decimal_value(field); column != 0) {
            rules.comment_column = column;
        } else {
            warnings.message("Invalid comment argument on line: " + std::to_string(line_number));
        }
    }
    if ((rules.comment_case & comment_case_upper) && (rules.comment_case & comment_case_lower)) {
        warnings.message("Both upper and lower case comments selected!Upper case being used");
        rules.comment_case = comment_case_upper;
    }
}

// The fields of the style directives are cut at white space only, so that any token,
// a delimiter included, can be named.
std::vector<std::string_view> blank_separated(std::string_view text) {
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && is_white_space(static_cast<unsigned char>(text[at]))) {
            ++at;
        }
        std::size_t start = at;
        while (at < text.size() && !is_white_space(static_cast<unsigned char>(text[at]))) {
            ++at;
        }
        if (at > start) {
            fields.push_back(text.substr(start, at - start));
        }
    }
    return fields;
}

void read_words(std::string_view fields_text, std::vector<std::string>& words) {
    words.clear();
    for (std::string_view field : blank_separated(fields_text)) {
        words.emplace_back(field);
    }
}

// "AI auto", with the step to fall back on when the source shows none after it.
bool read_detected_indent(std::string_view fields_text, format_rules& rules) {
    std::vector<std::string_view> fields = blank_separated(fields_text);
    if (fields.empty() || !equal_folded(fields[0], "auto")) {
        return false;
    }
    rules.style.detect_indent = true;
    if (fields.size() > 1) {
        rules.auto_indent = decimal_value(fields[1]);
    }
    return true;
}

std::optional<template_error> read_statement_ends(std::string_view fields_text, int line_number,
                                                  format_rules& rules) {
    rules.style.statement_ends.clear();
    for (std::string_view field : blank_separated(fields_text)) {
        rules.style.statement_ends.emplace_back(field);
    }
    if (rules.style.statement_ends.empty()) {
        return error_at("Missing statement end tokens on line: ", line_number);
    }
    return std::nullopt;
}

// Pairs of open and close tokens, the last field optionally the style.
std::optional<template_error> read_brackets(std::string_view fields_text, int line_number,
                                            format_rules& rules) {
    std::vector<std::string_view> fields = blank_separated(fields_text);
    if (!fields.empty()) {
        if (auto style = bracket_style_named(fields.back())) {
            rules.style.bracket = *style;
            fields.pop_back();
        }
    }
    if (fields.empty() || fields.size() % 2 != 0) {
        return error_at("Invalid bracket pairs on line: ", line_number);
    }
    rules.style.brackets.clear();
    for (std::size_t i = 0; i < fields.size(); i += 2) {
        rules.style.brackets.push_back(
            bracket_pair{std::string(fields[i]), std::string(fields[i + 1])});
    }
    return std::nullopt;
}

// The style, then the tokens that begin a label.
std::optional<template_error> read_labels(std::string_view fields_text, int line_number,
                                          format_rules& rules) {
    std::vector<std::string_view> fields = blank_separated(fields_text);
    auto style = fields.empty() ? std::nullopt : label_style_named(fields[0]);
    if (!style || fields.size() < 2) {
        return error_at("Invalid case label setting on line: ", line_number);
    }
    rules.style.label = *style;
    rules.style.labels.assign(fields.begin() + 1, fields.end());
    return std::nullopt;
}

// The indent step takes its first field whatever it holds, a '#' field included.
void read_auto_indent(std::string_view fields_text, format_rules& rules, message_sink& warnings) {
    if (read_detected_indent(fields_text, rules)) {
        return;
    }
    rules.style.detect_indent = false;
    std::size_t position = 0;
    std::string_view field;
    next_token(rules.delimiters, fields_text, position, field);
    rules.auto_indent = decimal_value(field);
    if (rules.auto_indent == 0) {
        warnings.message("Auto-Indent being set to: 0");
    }
}

std::optional<template_error> read_left_margin(std::string_view fields_text, int line_number,
                                               format_rules& rules) {
    std::size_t position = 0;
    std::string_view field;
    next_token(rules.delimiters, fields_text, position, field);
    if (!field.empty() && field[0] == template_comment_char) {
        return error_at("Invalid left margin argument on line:  ", line_number);
    }
    rules.left_margin = decimal_value(field);
    return std::nullopt;
}

std::optional<template_error> read_directive(std::string_view line, int line_number,
                                             format_rules& rules, message_sink& warnings) {
    std::string_view text = line.substr(static_cast<std::size_t>(first_nonblank(line)));
    // Every directive is two letters and a blank, so its fields start at the third character.
    std::string_view fields = text.size() > 2 ? text.substr(2) : std::string_view();
    if (starts_directive(text, "AL ", "al ")) {
        return read_align(fields, line_number, rules, warnings);
    }
    if (starts_directive(text, "CO ", "co ")) {
        read_comment_settings(fields, line_number, rules, warnings);
        return std::nullopt;
    }
    if (starts_directive(text, "AI ", "ai ")) {
        read_auto_indent(fields, rules, warnings);
        return std::nullopt;
    }
    if (starts_directive(text, "ST ", "st ")) {
        return read_statement_ends(fields, line_number, rules);
    }
    if (starts_directive(text, "SB ", "sb ")) {
        read_words(fields, rules.style.body_openers);
        return std::nullopt;
    }
    if (starts_directive(text, "SE ", "se ")) {
        read_words(fields, rules.style.sections);
        return std::nullopt;
    }
    if (starts_directive(text, "IF ", "if ")) {
        read_words(fields, rules.style.conditions);
        return std::nullopt;
    }
    if (starts_directive(text, "GA ", "ga ")) {
        read_words(fields, rules.style.group_align);
        return std::nullopt;
    }
    if (starts_directive(text, "CT ", "ct ")) {
        read_words(fields, rules.style.continue_tokens);
        return std::nullopt;
    }

    if (starts_directive(text, "BR ", "br ")) {
        return read_brackets(fields, line_number, rules);
    }
    if (starts_directive(text, "CL ", "cl ")) {
        return read_labels(fields, line_number, rules);
    }
    // The left margin is recognised only at the very start of the line.
    if (starts_directive(line, "LM ", "lm ")) {
        return read_left_margin(line.substr(2), line_number, rules);
    }
    return error_at("Invalid argument on line: ", line_number);
}

}  // namespace

std::optional<template_error> read_general(template_input& in, format_rules& rules,
                                           message_sink& warnings) {
    if (!rules.delimiters_loaded) {
        return error_of("DELIMITERS section must preceed all others.");
    }
    rules.align_list.clear();
    // A section without a body sets nothing.
    body_status status;
    return read_body(in, status, [&](const std::string& line) {
        return read_directive(line, in.line_number(), rules, warnings);
    });
}

}  // namespace pralo
