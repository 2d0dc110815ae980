// Formatting in place for the interactive program: the formatted text takes the source's name,
// the old text its backup name.
#pragma once

#include <string>
#include <vector>

#include "files/replace_file.h"

namespace pralo {

struct replacement_outcome {
    bool replaced = false;
    std::string backup_name;            // where the old text now is, when replaced
    std::vector<std::string> messages;  // what failed and where the texts are
};

// Puts the formatted text, complete in `formatted`, in the place of the checked source. When
// that fails the source keeps its old text under its own name, and the formatted text is kept
// under `formatted_name`.
replacement_outcome replace_source(file_services& files, in_place_source& source,
                                   pending_file& formatted, const std::string& formatted_name);

}  // namespace pralo
