// The name under which in-place formatting keeps the old text of a source.
#pragma once

#include <string>
#include <string_view>

namespace pralo {

// Drive and directory kept whole, the base name cut to 8 characters, the extension ".old":
// "C:\SRC\PROG.PAS" gives "C:\SRC\PROG.old", "src/averylongname.c" gives "src/averylon.old".
std::string backup_name(std::string_view source_name);

}  // namespace pralo
