#include "files/backup_name.h"

namespace pralo {

std::string backup_name(std::string_view source_name) {
    std::string_view drive;
    if (source_name.size() >= 2 && source_name[1] == ':') {
        drive = source_name.substr(0, 2);
        source_name.remove_prefix(2);
    }
    std::size_t separator = source_name.find_last_of("\\/");
    std::string_view directory;
    if (separator != std::string_view::npos) {
        directory = source_name.substr(0, separator + 1);
        source_name.remove_prefix(separator + 1);
    }
    std::string_view base = source_name.substr(0, source_name.rfind('.'));
    return std::string(drive) + std::string(directory) + std::string(base.substr(0, 8)) + ".old";
}

}  // namespace pralo
