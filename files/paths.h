// The names that file operations derive from other names.
#pragma once

#include <string>
#include <string_view>

namespace pralo {

// The directory part of a name: "." when it has none, "/" for a file of the root.
std::string directory_of(std::string_view name);

// A new name in the directory of `beside`, for a temporary file: the directory part kept as
// written, then "\pralo", six random letters or digits and ".tmp". No other file of ours
// begins with that mark, so a leftover can never be taken for a file of the user's.
std::string temporary_name(std::string_view beside);
// The same inside `directory`, written with or without its last "/".
std::string temporary_name_in(const std::string& directory);

// The system's text for an error number.
std::string system_reason(int error);

}  // namespace pralo
