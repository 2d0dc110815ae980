#include "files/temporary_file.h"

#include <fcntl.h>

#include <cerrno>

#include "files/paths.h"

namespace pralo {

namespace {

int open_unnamed(const std::string& directory, int access) {
#ifdef O_TMPFILE
    return ::open(directory.c_str(), O_TMPFILE | access | O_CLOEXEC, 0600);
#else
    (void)directory;
    (void)access;
    errno = EOPNOTSUPP;
    return -1;
#endif
}

// The errors with which a kernel or file system says it has no unnamed files.
bool unnamed_unsupported(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

}  // namespace

int open_temporary(const std::string& directory, bool named_only, int access, int& descriptor,
                   std::string& name) {
    name.clear();
    if (!named_only) {
        descriptor = open_unnamed(directory, access);
        if (descriptor >= 0) {
            return 0;
        }
        if (!unnamed_unsupported(errno)) {
            return errno;
        }
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporary_name_in(directory);
        descriptor = ::open(name.c_str(), access | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (descriptor >= 0) {
            return 0;
        }
        if (errno != EEXIST) {
            name.clear();
            return errno;
        }
    }
    name.clear();
    return EEXIST;
}

}  // namespace pralo
