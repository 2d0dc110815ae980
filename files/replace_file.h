// The one way both programs replace a file: the new text complete and on disk first, then one
// atomic rename, so that the file's name always leads to either the old or the new text.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "engine/output.h"
#include "files/file_services.h"

namespace pralo {

enum class backup_policy { none, keep };

// A source checked and locked for formatting in place.
struct in_place_source {
    std::string target;  // the file that takes the new text: the name given, links followed
    std::string backup;  // where the old text is kept; empty without a backup
    file_status status;
    std::unique_ptr<source_file> file;  // open for reading, and locked
};

// Opens `name` for formatting in place. Refuses, with the reason, a file that is not a regular
// one, that the user may not write, that has other hard links (its other names would keep the
// old text), whose backup name leads to the file itself, or that another run is formatting.
std::variant<in_place_source, std::string> open_in_place(file_services& files,
                                                         const std::string& name,
                                                         backup_policy backup);

struct replace_outcome {
    // The new text is in place under the file's name.
    bool replaced = false;
    // Why it is not, or what failed once it was; empty when all went well.
    std::string error;
    // The new text is the old one: the file, and its backup, were left as they were.
    bool unchanged = false;
};

using content_writer = std::function<bool(output_sink&)>;

// Writes the new text through `write_content` into a new file beside the source, then puts it
// in the source's place with the source's owner and permission bits, the old text kept under
// the backup name when one was asked for. A failure before the rename leaves the source as it
// was and nothing else behind. A new text that is the old one changes nothing, so that a
// second run never puts formatted text in the backup.
replace_outcome replace_in_place(file_services& files, in_place_source& source,
                                 const content_writer& write_content);

// The same, for a new text already written into `written`.
replace_outcome replace_in_place(file_services& files, in_place_source& source,
                                 pending_file& written);

// Writes the file `name` as a whole in the same way. A name that does not exist, or a symbolic
// link that leads nowhere, gets a new file where the name leads. A device or pipe is written
// into as it is, as a shell redirection would, and never replaced.
replace_outcome write_file(file_services& files, const std::string& name,
                           const content_writer& write_content);

}  // namespace pralo
