// Reading a template file into a rule set.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "rules/format_rules.h"
#include "rules/message_sink.h"
#include "rules/text_reader.h"

namespace pralo {

inline constexpr const char* no_section_message =
    "Not a template: no section header (DELIMITERS:, COMMENTS:, BLOCKS:, KEYWORDS:, GENERAL:)";

// A template error: the message or messages to show, in order. The run must not go on.
struct template_error {
    std::vector<std::string> messages;
    int line_number = 0;  // the template line it was found on; 0 when the error has none
};

// The template's lines, numbered from 1 over every line read, by whoever reads it.
class template_input {
  public:
    explicit template_input(text_reader& reader) : reader_(reader) {}
    bool next(std::string& line);
    int line_number() const { return line_number_; }

  private:
    text_reader& reader_;
    int line_number_ = 0;
};

// Reads the whole template: section headers are found anywhere in a line, in the order
// DELIMITERS, COMMENTS, BLOCKS, KEYWORDS, GENERAL, REGIONS; each section's reader reads its body.
// Warnings go to `warnings` as they arise; an error stops reading and is returned.
std::optional<template_error> read_template(text_reader& reader, format_rules& rules,
                                            message_sink& warnings);

// The section readers, each called just after its header line.
std::optional<template_error> read_delimiters(template_input& in, format_rules& rules);
std::optional<template_error> read_comments(template_input& in, format_rules& rules);
std::optional<template_error> read_blocks(template_input& in, format_rules& rules);
std::optional<template_error> read_keywords(template_input& in, format_rules& rules);
std::optional<template_error> read_regions(template_input& in, format_rules& rules);
std::optional<template_error> read_general(template_input& in, format_rules& rules,
                                           message_sink& warnings);

}  // namespace pralo
