// The templates that come with PRALO, found by name or by a file's extension.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pralo {

// The file of the shipped template `name` (say "c"): first beside the installed program, in
// ../share/pralo/templates, then in the source tree the program was built from.
std::optional<std::string> shipped_template(std::string_view name);

// The name of the shipped template for the extension of `file_name`, as far as one exists.
std::optional<std::string> shipped_name_for_extension(std::string_view file_name);

// The extension of `file_name` with its dot, in small letters; empty when it has none.
std::string extension_of(std::string_view file_name);

}  // namespace pralo
