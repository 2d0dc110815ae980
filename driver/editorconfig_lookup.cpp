#include "driver/editorconfig_lookup.h"

#include <editorconfig/editorconfig.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>

namespace pralo {

namespace {

namespace fs = std::filesystem;

std::string_view trimmed(std::string_view text) {
    std::size_t start = text.find_first_not_of(" \t\r");
    if (start == std::string_view::npos) {
        return {};
    }
    std::size_t end = text.find_last_not_of(" \t\r");
    return text.substr(start, end - start + 1);
}

bool equal_folded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// A value with a comment after it, as older files write them: "c ; the C template".
std::string_view without_comment(std::string_view value) {
    for (std::size_t i = 1; i < value.size(); ++i) {
        if ((value[i] == ';' || value[i] == '#') && (value[i - 1] == ' ' || value[i - 1] == '\t')) {
            return trimmed(value.substr(0, i));
        }
    }
    return value;
}

struct file_scan {
    bool sets_value = false;
    bool is_root = false;
};

file_scan scan_file(const fs::path& file, std::string_view name, std::string_view value) {
    file_scan scan;
    std::ifstream in(file);
    bool in_preamble = true;
    for (std::string line; std::getline(in, line);) {
        std::string_view text = trimmed(line);
        if (text.empty() || text[0] == ';' || text[0] == '#') {
            continue;
        }
        if (text[0] == '[') {
            in_preamble = false;
            continue;
        }
        std::size_t equals = text.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        std::string_view key = trimmed(text.substr(0, equals));
        std::string_view setting = trimmed(text.substr(equals + 1));
        if (in_preamble && equal_folded(key, "root") && equal_folded(setting, "true")) {
            scan.is_root = true;
        } else if (!in_preamble && equal_folded(key, name) &&
                   (equal_folded(setting, value) ||
                    equal_folded(without_comment(setting), value))) {
            scan.sets_value = true;
        }
    }
    return scan;
}

}  // namespace

editorconfig_properties read_editorconfig(const std::string& absolute_path) {
    editorconfig_properties properties;
    std::unique_ptr<void, int (*)(editorconfig_handle)> handle(editorconfig_handle_init(),
                                                               editorconfig_handle_destroy);
    if (!handle) {
        properties.error = "out of memory";
        return properties;
    }
    int status = editorconfig_parse(absolute_path.c_str(), handle.get());
    if (status > 0) {
        const char* file = editorconfig_handle_get_err_file(handle.get());
        properties.error = std::string(file ? file : ".editorconfig") + ":" +
                           std::to_string(status) + ": this .editorconfig line cannot be read";
        return properties;
    }
    if (status < 0) {
        properties.error = editorconfig_get_error_msg(status);
        return properties;
    }
    int count = editorconfig_handle_get_name_value_count(handle.get());
    for (int i = 0; i < count; ++i) {
        const char* name = nullptr;
        const char* value = nullptr;
        editorconfig_handle_get_name_value(handle.get(), i, &name, &value);
        if (name && value) {
            properties.values[name] = value;
        }
    }
    return properties;
}

std::optional<std::string> setting_origin(const std::string& absolute_path, std::string_view name,
                                          std::string_view value) {
    fs::path folder = fs::path(absolute_path).parent_path();
    for (;;) {
        fs::path file = folder / ".editorconfig";
        std::error_code error;
        if (fs::is_regular_file(file, error)) {
            file_scan scan = scan_file(file, name, value);
            if (scan.sets_value) {
                return file.string();
            }
            if (scan.is_root) {
                return std::nullopt;
            }
        }
        if (folder == folder.root_path() || folder.empty()) {
            return std::nullopt;
        }
        folder = folder.parent_path();
    }
}

}  // namespace pralo
