// The five file utilities of the form's function keys; they talk through the message area.
#pragma once

#include <string>
#include <vector>

#include "console/console_context.h"

namespace pralo {

void list_directory(console_context& console);
void rename_file(console_context& console);
void copy_file(console_context& console);
void delete_file(console_context& console);
void view_file(console_context& console);

// The rows of a directory list: names in five columns of 13, a longer name taking the
// columns it needs; a name longer than five columns fills rows of its own, none wider than
// the message area can show without scrolling.
std::vector<std::string> directory_rows(const std::vector<std::string>& names);

}  // namespace pralo
