// The .editorconfig properties of a file, read through the EditorConfig library.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace pralo {

struct editorconfig_properties {
    std::map<std::string, std::string> values;  // by property name, as the library gives them
    std::string error;                          // empty when every .editorconfig could be read
};

// The properties that apply to the file at `absolute_path`, from its folder up to the root
// or to the first .editorconfig that says root = true.
editorconfig_properties read_editorconfig(const std::string& absolute_path);

// The .editorconfig that gave property `name` its `value` for the file: the nearest one on the
// way up that sets the property to that value. The library does not say where a value came
// from, so this reads the files itself; it does not match section globs again.
std::optional<std::string> setting_origin(const std::string& absolute_path, std::string_view name,
                                          std::string_view value);

}  // namespace pralo
