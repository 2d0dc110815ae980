// Shared pieces of the section readers: body lines and their fields.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "rules/delimiter_table.h"
#include "rules/template_file.h"

namespace pralo {

bool is_comment_line(std::string_view line);

// Reads up to the first content line of a section body; false when the file ends first.
bool find_first_body_line(template_input& in, std::string& line);

// Reads the next line of a body; false when the file ends or the line is empty.
bool next_body_line(template_input& in, std::string& line);

enum class body_status { read, missing };

// Reads a section body and hands each of its content lines to `handle`, which gives an
// error or none; comment lines are passed over. `status` tells whether the file ended before
// the first content line.
template <typename Handle>
std::optional<template_error> read_body(template_input& in, body_status& status, Handle&& handle) {
    std::string line;
    if (!find_first_body_line(in, line)) {
        status = body_status::missing;
        return std::nullopt;
    }
    status = body_status::read;
    do {
        if (is_comment_line(line)) {
            continue;
        }
        if (auto error = handle(line)) {
            return error;
        }
    } while (next_body_line(in, line));
    return std::nullopt;
}

// Cuts a body line into fields with the table as it stands at each field; a field that
// begins with '#' ends the fields.
class field_cutter {
  public:
    field_cutter(const delimiter_table& table, std::string_view line, std::size_t start = 0)
        : table_(table), line_(line), position_(start) {}
    bool next(std::string_view& field);

  private:
    const delimiter_table& table_;
    std::string_view line_;
    std::size_t position_;
    bool done_ = false;
};

// The message ends in the line number, and the error records it.
template_error error_at(std::string text, int line_number);
// The error records the line number; the message stays as it is.
template_error error_on_line(std::string text, int line_number);
template_error error_of(std::string text);

}  // namespace pralo
