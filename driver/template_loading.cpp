#include "driver/template_loading.h"

#include <cerrno>

#include "files/paths.h"

namespace pralo {

namespace {

template_failure cannot_open(int error) {
    return template_failure{template_failure::kind::cannot_open, {system_reason(error)}};
}

}  // namespace

std::optional<template_failure> load_template_file(file_services& files, const std::string& path,
                                                   format_rules& rules, message_sink& warnings) {
    std::unique_ptr<source_file> source;
    file_status status;
    int error = files.open_source(path, source);
    if (error == 0) {
        error = source->status(status);
    }
    if (error != 0) {
        return cannot_open(error);
    }
    if (status.kind == file_kind::directory) {
        return cannot_open(EISDIR);
    }
    text_reader reader(*source);
    if (auto failure = read_template(reader, rules, warnings)) {
        if (reader.failed()) {
            return cannot_open(EIO);
        }
        return template_failure{template_failure::kind::template_error, failure->messages,
                                failure->line_number};
    }
    if (reader.failed()) {
        return cannot_open(EIO);
    }
    return std::nullopt;
}

}  // namespace pralo
