// Formatting in place: the formatted text takes the source's name, the source its backup name.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "driver/replacement_files.h"

namespace pralo {

struct replacement_outcome {
    bool replaced = false;
    std::string backup_name;            // where the old text now is, when replaced
    std::vector<std::string> messages;  // what failed and where the texts are, when not
};

// Deletes an earlier backup, renames the source to its backup name and the formatted text to
// the source's name, never replacing a file on the way. A source that is a symbolic link
// stays one: its target is replaced, with the backup beside it. When a step fails, the source
// keeps (or gets back) its own name and the formatted text stays where it is.
replacement_outcome replace_source(const std::string& source_name,
                                   const std::string& formatted_name, replacement_files& files);

}  // namespace pralo
