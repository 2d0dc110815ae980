// Reads a template from text for tests.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "rules/rules.h"

namespace pralo::testing {

struct template_outcome {
    format_rules rules;
    std::vector<std::string> warnings;
    std::optional<template_error> error;

    // The error's messages joined by " | ", or "" when there is none.
    std::string error_text() const {
        std::string text;
        if (error) {
            for (const std::string& message : error->messages) {
                text += (text.empty() ? "" : " | ") + message;
            }
        }
        return text;
    }
};

inline template_outcome read_template_text(const std::string& text) {
    template_outcome outcome;
    string_source source(text);
    text_reader reader(source);
    message_log warnings;
    outcome.error = read_template(reader, outcome.rules, warnings);
    outcome.warnings = warnings.messages;
    return outcome;
}

inline std::vector<std::string> delimiter_entries(const format_rules& rules) {
    return rules.delimiters.entries();
}

}  // namespace pralo::testing
