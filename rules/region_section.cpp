// The REGIONS section: literals, comments, verbatim lines and switch comments. Its fields
// are cut at white space only, so that any token, '#' included, can be written as it is.
#include <array>
#include <utility>

#include "rules/scan.h"
#include "rules/template_body.h"
#include "rules/template_file.h"

namespace pralo {

namespace {

class blank_fields {
  public:
    explicit blank_fields(std::string_view line) : line_(line) {}
    bool next(std::string_view& field) {
        while (at_ < line_.size() && is_white_space(static_cast<unsigned char>(line_[at_]))) {
            ++at_;
        }
        std::size_t start = at_;
        while (at_ < line_.size() && !is_white_space(static_cast<unsigned char>(line_[at_]))) {
            ++at_;
        }
        field = line_.substr(start, at_ - start);
        return !field.empty();
    }

  private:
    std::string_view line_;
    std::size_t at_ = 0;
};

enum class line_word { string, line, block, verbatim, heredoc, switch_text, escape, unknown };

line_word kind_named(std::string_view field) {
    static constexpr std::array<std::pair<std::string_view, line_word>, 7> kinds = {{
        {"STRING", line_word::string},
        {"LINE", line_word::line},
        {"BLOCK", line_word::block},
        {"VERBATIM", line_word::verbatim},
        {"HEREDOC", line_word::heredoc},
        {"SWITCH", line_word::switch_text},
        {"ESCAPE", line_word::escape},
    }};
    for (const auto& [name, kind] : kinds) {
        if (equal_folded(field, name)) {
            return kind;
        }
    }
    return line_word::unknown;
}

region_kind region_of(line_word word) {
    switch (word) {
        case line_word::string:
            return region_kind::literal;
        case line_word::line:
            return region_kind::line_comment;
        case line_word::block:
            return region_kind::block_comment;
        case line_word::verbatim:
            return region_kind::verbatim;
        default:
            return region_kind::heredoc;
    }
}

bool has_close(region_kind kind) {
    return kind == region_kind::literal || kind == region_kind::block_comment;
}

std::optional<template_error> read_option(blank_fields& fields, std::string_view option,
                                          int line_number, region_entry& entry) {
    bool literal = entry.kind == region_kind::literal;
    bool opener = literal || entry.kind == region_kind::line_comment ||
                  entry.kind == region_kind::block_comment;
    if (literal && equal_folded(option, "ESCAPE")) {
        std::string_view escape;
        if (!fields.next(escape) || escape.size() != 1) {
            return error_at("Invalid escape character on line: ", line_number);
        }
        entry.escape = escape[0];
    } else if (literal && equal_folded(option, "DOUBLED")) {
        entry.doubled = true;
    } else if (literal && equal_folded(option, "LINES")) {
        entry.lines = true;
    } else if (entry.kind == region_kind::block_comment && equal_folded(option, "NESTS")) {
        entry.nests = true;
    } else if (entry.kind == region_kind::block_comment && equal_folded(option, "MIDDLE")) {
        std::string_view middle;
        if (!fields.next(middle)) {
            return error_at("Missing middle token on line: ", line_number);
        }
        entry.middle = middle;
    } else if (opener && equal_folded(option, "WORD")) {
        entry.word_only = true;
    } else {
        return error_at("Invalid region option on line: ", line_number);
    }
    return std::nullopt;
}

std::optional<template_error> read_region_line(std::string_view line, int line_number,
                                               region_rules& rules) {
    blank_fields fields(line);
    std::string_view field;
    fields.next(field);
    line_word word = kind_named(field);
    if (word == line_word::unknown) {
        return error_at("Invalid region kind on line: ", line_number);
    }
    std::string_view open;
    if (!fields.next(open)) {
        return error_at("Missing region token on line: ", line_number);
    }
    if (word == line_word::escape) {
        if (open.size() != 1 || fields.next(field)) {
            return error_at("Invalid escape character on line: ", line_number);
        }
        rules.code_escape = open[0];
        return std::nullopt;
    }
    if (word == line_word::switch_text) {
        rules.switches.emplace_back(open);
        if (fields.next(field)) {
            return error_at("Invalid region option on line: ", line_number);
        }
        return std::nullopt;
    }
    region_entry entry;
    entry.kind = region_of(word);
    entry.open = open;
    if (has_close(entry.kind)) {
        std::string_view close;
        if (!fields.next(close)) {
            return error_at("Missing region token on line: ", line_number);
        }
        entry.close = close;
    }
    while (fields.next(field)) {
        if (auto error = read_option(fields, field, line_number, entry)) {
            return error;
        }
    }
    rules.regions.push_back(std::move(entry));
    return std::nullopt;
}

}  // namespace

std::optional<template_error> read_regions(template_input& in, format_rules& rules) {
    rules.regions = region_rules{};
    body_status status;
    auto error = read_body(in, status, [&](const std::string& line) {
        return read_region_line(line, in.line_number(), rules.regions);
    });
    if (status == body_status::missing) {
        return error_of("Regions not found");
    }
    rules.regions.used = !error.has_value();
    return error;
}

}  // namespace pralo
