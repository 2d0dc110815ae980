#include "driver/replace_source.h"

#include "files/paths.h"

namespace pralo {

replacement_outcome replace_source(file_services& files, in_place_source& source,
                                   pending_file& formatted, const std::string& formatted_name) {
    replace_outcome outcome = replace_in_place(files, source, formatted);
    if (outcome.replaced) {
        replacement_outcome done{true, source.backup, {}};
        if (!outcome.error.empty()) {
            done.messages.push_back(outcome.error);
        }
        return done;
    }
    replacement_outcome failed{
        false, {}, {"Can not replace " + source.target + ":", outcome.error}};
    if (int error = formatted.keep_as(formatted_name)) {
        failed.messages.push_back("Can not keep the formatted text as " + formatted_name + ": " +
                                  system_reason(error));
    } else {
        failed.messages.push_back("Formatted text kept in " + formatted_name);
    }
    return failed;
}

}  // namespace pralo
