// The one way a temporary file is made: unnamed where the file system can make such a file,
// else under a new temporary name.
#pragma once

#include <string>

namespace pralo {

// Opens a new temporary file in `directory` with `access` (O_WRONLY or O_RDWR). It has no
// name where the file system allows that and `named_only` is false; otherwise `name` is set
// to the new name it was made under. 0, or the system's error number.
int open_temporary(const std::string& directory, bool named_only, int access, int& descriptor,
                   std::string& name);

}  // namespace pralo
