#include "driver/template_loading.h"

#include <cerrno>
#include <cstring>

namespace pralo {

std::optional<template_failure> load_template_file(const std::string& path, format_rules& rules,
                                                   message_sink& warnings) {
    auto source = file_source::open(path);
    if (!source) {
        return template_failure{template_failure::kind::cannot_open, {std::strerror(errno)}};
    }
    text_reader reader(*source);
    if (auto error = read_template(reader, rules, warnings)) {
        return template_failure{template_failure::kind::template_error, error->messages,
                                error->line_number};
    }
    if (reader.failed()) {
        return template_failure{template_failure::kind::cannot_open, {std::strerror(EIO)}};
    }
    return std::nullopt;
}

}  // namespace pralo
