#include "driver/replacement_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace pralo {

bool system_replacement_files::exists(const std::string& path) {
    return disk_.exists(path);
}

bool system_replacement_files::remove(const std::string& path) {
    return disk_.remove(path);
}

bool system_replacement_files::rename_no_replace(const std::string& from, const std::string& to) {
    return disk_.rename_new(from, to);
}

bool system_replacement_files::copy_permissions(const std::string& from, const std::string& to) {
    struct stat status {};
    return ::stat(from.c_str(), &status) == 0 && ::chmod(to.c_str(), status.st_mode & 07777) == 0;
}

std::string system_replacement_files::resolve(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

std::string system_replacement_files::last_error() {
    return std::strerror(errno);
}

}  // namespace pralo
