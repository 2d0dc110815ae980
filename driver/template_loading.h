// Opening and reading the template file named by the user.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "files/file_services.h"
#include "rules/rules.h"

namespace pralo {

struct template_failure {
    enum class kind { cannot_open, template_error };
    kind what;
    std::vector<std::string> messages;  // the reason it cannot be opened, or the error's messages
    int line_number = 0;                // of a template error, when it has one
};

std::optional<template_failure> load_template_file(file_services& files, const std::string& path,
                                                   format_rules& rules, message_sink& warnings);

}  // namespace pralo
