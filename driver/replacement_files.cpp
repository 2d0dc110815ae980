#include "driver/replacement_files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace pralo {

bool system_replacement_files::exists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

bool system_replacement_files::remove(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

bool system_replacement_files::rename_no_replace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    // A file system without the no-replace rename: a second link fails when `to` exists.
    if (::link(from.c_str(), to.c_str()) != 0) {
        return false;
    }
    if (::unlink(from.c_str()) != 0) {
        int saved = errno;
        ::unlink(to.c_str());
        errno = saved;
        return false;
    }
    return true;
}

bool system_replacement_files::copy_permissions(const std::string& from, const std::string& to) {
    struct stat status {};
    return ::stat(from.c_str(), &status) == 0 && ::chmod(to.c_str(), status.st_mode & 07777) == 0;
}

std::string system_replacement_files::resolve(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

std::string system_replacement_files::last_error() { return std::strerror(errno); }

}  // namespace pralo
