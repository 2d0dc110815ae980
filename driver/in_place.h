// Replacing a file by new content so that it is never half-written or lost.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/output.h"

namespace pralo {

struct in_place_options {
    bool keep_backup = false;  // keep the old content under its ".old" backup name
};

// The file that formatting in place must change: the target of a symbolic link, else the
// file itself. Gives none, with `error` set, when it cannot be resolved.
std::optional<std::string> in_place_target(const std::string& path, std::string& error);

// Writes the new content through `write_content` into a new file beside `target`, gives it
// the target's permission bits, flushes it to disk and only then moves it into the target's
// place; a target that does not exist yet is created. On any failure the target is left as it was,
// nothing is left behind, and the reason is returned.
std::optional<std::string> replace_file(const std::string& target, const in_place_options& options,
                                        const std::function<bool(output_sink&)>& write_content);

}  // namespace pralo
