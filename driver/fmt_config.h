// Which template, indent step and line ends a file gets: -t, .editorconfig or its extension.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/output.h"
#include "rules/style_settings.h"

namespace pralo {

struct file_config {
    std::string template_file;
    std::string template_origin;  // "-t", "pralo_template in PATH", "the extension .c"
    // The indent step and the style choices that override the template's.
    style_overrides style;
    std::string indent_origin;
    std::string bracket_origin;
    std::string label_origin;
    std::optional<line_end> line_ends;
    std::string line_end_origin;
};

struct config_lookup {
    std::optional<file_config> config;
    std::string error;  // why there is none
};

// The template of -t: the file when it exists, else the shipped template of that name.
std::string template_from_option(const std::string& option);

// The settings of the file `name` (empty: standard input with no name to go by). A template
// given with -t overrides every other source, .editorconfig included.
config_lookup find_config(const std::string& template_option, const std::string& name);

// The command line's choices, which override those of the template and .editorconfig.
void override_from_options(const style_overrides& options, file_config& config);

// What --print-config shows; `template_step` is the indent step the template sets itself.
std::string describe_config(const file_config& config, std::int16_t template_step);

}  // namespace pralo
