#include "driver/replace_source.h"

#include "driver/backup_name.h"

namespace pralo {

namespace {

replacement_outcome failed(std::string what, const std::string& formatted_name) {
    return replacement_outcome{
        false, {}, {std::move(what), "Formatted text kept in " + formatted_name}};
}

}  // namespace

replacement_outcome replace_source(const std::string& source_name,
                                   const std::string& formatted_name, replacement_files& files) {
    std::string source = files.resolve(source_name);
    if (source.empty()) {
        return failed("Can not find source " + source_name + ": " + files.last_error(),
                      formatted_name);
    }
    if (!files.copy_permissions(source, formatted_name)) {
        return failed("Can not copy the permissions of " + source + ": " + files.last_error(),
                      formatted_name);
    }
    std::string backup = backup_name(source);
    if (files.exists(backup) && !files.remove(backup)) {
        return failed("Can not delete the old backup " + backup + ": " + files.last_error(),
                      formatted_name);
    }
    if (!files.rename_no_replace(source, backup)) {
        return failed("Can not rename " + source + " to " + backup + ": " + files.last_error(),
                      formatted_name);
    }
    if (!files.rename_no_replace(formatted_name, source)) {
        std::string why = files.last_error();
        if (files.rename_no_replace(backup, source)) {
            return failed("Can not rename " + formatted_name + " to " + source + ": " + why,
                          formatted_name);
        }
        return replacement_outcome{
            false,
            {},
            {"Can not rename " + formatted_name + " to " + source + ": " + why,
             "Source kept as " + backup + ", formatted text in " + formatted_name}};
    }
    return replacement_outcome{true, backup, {}};
}

}  // namespace pralo
