// The files of one run that formatting in place must leave alone, before any is formatted.
#pragma once

#include <string>
#include <vector>

#include "files/file_services.h"

namespace pralo {

// For each of `names`, why this run must not format it in place, or an empty text: a file
// given before under this or another name, or a backup name that an earlier file of the run
// takes, whose old text would be overwritten.
std::vector<std::string> in_place_conflicts(file_services& files,
                                            const std::vector<std::string>& names,
                                            bool keep_backups);

}  // namespace pralo
