#include "driver/fmt_config.h"

#include <charconv>
#include <filesystem>

#include "driver/editorconfig_lookup.h"
#include "driver/shipped_templates.h"

namespace pralo {

namespace {

namespace fs = std::filesystem;

constexpr const char* how_to_choose = "give -t TEMPLATE, or set pralo_template in an .editorconfig";

std::string absolute_path(const std::string& name) {
    std::error_code error;
    fs::path path = fs::absolute(name, error);
    return (error ? fs::path(name) : path).lexically_normal().string();
}

std::string origin_of(const std::string& path, const char* property, const std::string& value) {
    auto origin = setting_origin(path, property, value);
    return std::string(property) + " in " + (origin ? *origin : ".editorconfig");
}

// pralo_template names a file beside the .editorconfig that sets it, or a shipped template.
std::optional<std::string> editorconfig_template(const std::string& path, const std::string& value,
                                                 std::string& origin, std::string& error) {
    auto file = setting_origin(path, "pralo_template", value);
    origin = "pralo_template in " + (file ? *file : std::string(".editorconfig"));
    if (file) {
        fs::path beside = fs::path(*file).parent_path() / value;
        std::error_code ignored;
        if (fs::exists(beside, ignored)) {
            return beside.lexically_normal().string();
        }
    }
    if (auto shipped = shipped_template(value)) {
        return shipped;
    }
    error = "the template '" + value + "' set by " + origin +
            " is neither a file there nor a shipped template";
    return std::nullopt;
}

void apply_editorconfig(const std::string& path, const editorconfig_properties& properties,
                        file_config& config) {
    if (auto found = properties.values.find("indent_size"); found != properties.values.end()) {
        if (read_indent_step(found->second, config.style)) {
            config.indent_origin = origin_of(path, "indent_size", found->second);
        }
    }
    if (auto found = properties.values.find("pralo_brackets"); found != properties.values.end()) {
        if ((config.style.bracket = bracket_style_named(found->second))) {
            config.bracket_origin = origin_of(path, "pralo_brackets", found->second);
        }
    }
    if (auto found = properties.values.find("pralo_case_labels");
        found != properties.values.end()) {
        if ((config.style.label = label_style_named(found->second))) {
            config.label_origin = origin_of(path, "pralo_case_labels", found->second);
        }
    }
    if (auto found = properties.values.find("end_of_line"); found != properties.values.end()) {
        if (found->second == "lf" || found->second == "crlf") {
            config.line_ends = found->second == "lf" ? line_end::lf : line_end::crlf;
            config.line_end_origin = origin_of(path, "end_of_line", found->second);
        }
    }
}

}  // namespace

std::string template_from_option(const std::string& option) {
    std::error_code ignored;
    if (fs::exists(option, ignored)) {
        return option;
    }
    return shipped_template(option).value_or(option);
}

config_lookup find_config(const std::string& template_option, const std::string& name) {
    config_lookup lookup;
    if (!template_option.empty()) {
        lookup.config = file_config{};
        lookup.config->template_file = template_from_option(template_option);
        lookup.config->template_origin = "-t";
        return lookup;
    }
    if (name.empty()) {
        lookup.error =
            "no template for standard input: give -t TEMPLATE, or --stdin-filename NAME to "
            "choose it as for the file NAME";
        return lookup;
    }
    std::string path = absolute_path(name);
    editorconfig_properties properties = read_editorconfig(path);
    if (!properties.error.empty()) {
        lookup.error = properties.error;
        return lookup;
    }
    file_config config;
    if (auto found = properties.values.find("pralo_template"); found != properties.values.end()) {
        auto file =
            editorconfig_template(path, found->second, config.template_origin, lookup.error);
        if (!file) {
            return lookup;
        }
        config.template_file = *file;
    } else if (auto shipped = shipped_name_for_extension(name)) {
        config.template_file = *shipped_template(*shipped);
        config.template_origin = "the extension " + extension_of(name);
    } else {
        lookup.error = std::string("no template for this file: ") + how_to_choose;
        return lookup;
    }
    apply_editorconfig(path, properties, config);
    lookup.config = std::move(config);
    return lookup;
}

void override_from_options(const style_overrides& options, file_config& config) {
    if (options.indent_step || options.detect_indent) {
        config.style.indent_step = options.indent_step;
        config.style.detect_indent = options.detect_indent;
        config.indent_origin = "--indent-size";
    }
    if (options.bracket) {
        config.style.bracket = options.bracket;
        config.bracket_origin = "--brackets";
    }
    if (options.label) {
        config.style.label = options.label;
        config.label_origin = "--case-labels";
    }
}

std::string describe_config(const file_config& config, std::int16_t template_step) {
    std::string text =
        "template:    " + config.template_file + " (" + config.template_origin + ")\n";
    if (config.style.detect_indent) {
        text += "indent step: auto (" + config.indent_origin + ")\n";
    } else if (config.style.indent_step) {
        text += "indent step: " + std::to_string(*config.style.indent_step) + " (" +
                config.indent_origin + ")\n";
    } else {
        text += "indent step: " + std::to_string(template_step) + " (AI in the template)\n";
    }
    if (config.style.bracket) {
        text += std::string("brackets:    ") +
                (*config.style.bracket == bracket_style::align ? "align" : "step") + " (" +
                config.bracket_origin + ")\n";
    }
    if (config.style.label) {
        text += std::string("case labels: ") +
                (*config.style.label == label_style::in ? "in" : "out") + " (" +
                config.label_origin + ")\n";
    }
    if (config.line_ends) {
        text += std::string("line ends:   ") + (*config.line_ends == line_end::lf ? "lf" : "crlf") +
                " (" + config.line_end_origin + ")\n";
    } else {
        text += "line ends:   as the input's first line\n";
    }
    return text;
}

}  // namespace pralo
