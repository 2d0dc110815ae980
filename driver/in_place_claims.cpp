#include "driver/in_place_claims.h"

#include <map>

#include "files/backup_name.h"

namespace pralo {

std::vector<std::string> in_place_conflicts(file_services& files,
                                            const std::vector<std::string>& names,
                                            bool keep_backups) {
    std::vector<std::string> conflicts(names.size());
    std::map<std::string, std::string> targets;  // resolved name -> the name it was given as
    std::map<std::string, std::string> backups;  // backup name -> the file that takes it
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string target;
        // A name that cannot be resolved is reported when it is opened.
        if (files.resolve(names[i], target) != 0) {
            continue;
        }
        auto [given, first] = targets.emplace(target, names[i]);
        if (!first) {
            conflicts[i] =
                "the same file as " + given->second + ", given before; it is formatted once";
            continue;
        }
        if (!keep_backups) {
            continue;
        }
        auto [taken, free] = backups.emplace(backup_name(target), names[i]);
        if (!free) {
            conflicts[i] = "its backup name " + taken->first + " is taken by " + taken->second +
                           " in this run; it is left as it is";
        }
    }
    return conflicts;
}

}  // namespace pralo
