#include "rules/template_file.h"

#include <array>

#include "rules/scan.h"
#include "rules/template_body.h"

namespace pralo {

bool template_input::next(std::string& line) {
    if (!reader_.read_line(line)) {
        return false;
    }
    ++line_number_;
    return true;
}

namespace {

enum class section { delimiters, comments, blocks, keywords, general, regions, none };

// The first header named on a line, in this fixed order, whatever order they stand in.
section section_named(std::string_view line) {
    static constexpr std::array<std::string_view, 6> headers = {
        "DELIMITERS:", "COMMENTS:", "BLOCKS:", "KEYWORDS:", "GENERAL:", "REGIONS:"};
    for (std::size_t i = 0; i < headers.size(); ++i) {
        if (find_text(headers[i], line) >= 0) {
            return static_cast<section>(i);
        }
    }
    return section::none;
}

std::optional<template_error> read_section(section which, template_input& in, format_rules& rules,
                                           message_sink& warnings) {
    switch (which) {
        case section::delimiters:
            return read_delimiters(in, rules);
        case section::comments:
            return read_comments(in, rules);
        case section::blocks:
            return read_blocks(in, rules);
        case section::keywords:
            return read_keywords(in, rules);
        case section::general:
            return read_general(in, rules, warnings);
        case section::regions:
            return read_regions(in, rules);
        case section::none:
            break;
    }
    return std::nullopt;
}

}  // namespace

std::optional<template_error> read_template(text_reader& reader, format_rules& rules,
                                            message_sink& warnings) {
    template_input in(reader);
    std::string line;
    bool any_section = false;
    while (in.next(line)) {
        if (first_nonblank(line) < 0 || is_comment_line(line)) {
            continue;
        }
        section which = section_named(line);
        any_section = any_section || which != section::none;
        if (auto error = read_section(which, in, rules, warnings)) {
            return error;
        }
    }
    // An empty file or a source given by mistake would otherwise strip every indentation.
    if (!any_section) {
        return template_error{{no_section_message}};
    }
    return std::nullopt;
}

}  // namespace pralo
