#include "driver/in_place.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "driver/backup_name.h"

namespace pralo {

namespace {

std::string directory_of(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string reason(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

void sync_directory(const std::string& directory) {
    int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

// Keeps the old content under the backup name by a second link to it, so that no moment
// exists at which the old text is gone while the new one is not yet in place.
std::optional<std::string> make_backup(const std::string& target) {
    std::string backup = backup_name(target);
    if (::unlink(backup.c_str()) != 0 && errno != ENOENT) {
        return reason("cannot remove the earlier backup " + backup);
    }
    if (::link(target.c_str(), backup.c_str()) != 0) {
        return reason("cannot keep the backup " + backup);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> in_place_target(const std::string& path, std::string& error) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    return std::string(resolved);
}

std::optional<std::string> replace_file(const std::string& target, const in_place_options& options,
                                        const std::function<bool(output_sink&)>& write_content) {
    struct stat status {};
    if (::stat(target.c_str(), &status) != 0) {
        if (errno != ENOENT || options.keep_backup) {
            return reason("cannot read the status of " + target);
        }
        // A new file gets the permissions that creating it would have given.
        mode_t mask = ::umask(0);
        ::umask(mask);
        status.st_mode = 0666 & ~mask;
    }
    std::string directory = directory_of(target);
    std::string temporary = directory + "/.pralofmt-XXXXXX";
    int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) {
        return reason("cannot create a new file in " + directory);
    }
    auto give_up = [&](std::string why) {
        ::close(descriptor);
        ::unlink(temporary.c_str());
        return std::optional<std::string>(std::move(why));
    };
    descriptor_sink sink(descriptor);
    if (!write_content(sink)) {
        return give_up("cannot write the formatted text to " + temporary);
    }
    if (::fchmod(descriptor, status.st_mode & 07777) != 0) {
        return give_up(reason("cannot set the permissions of " + temporary));
    }
    if (::fsync(descriptor) != 0) {
        return give_up(reason("cannot flush " + temporary));
    }
    if (::close(descriptor) != 0) {
        ::unlink(temporary.c_str());
        return reason("cannot close " + temporary);
    }
    if (options.keep_backup) {
        if (auto error = make_backup(target)) {
            ::unlink(temporary.c_str());
            return error;
        }
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        std::string why = reason("cannot move the formatted text into place");
        ::unlink(temporary.c_str());
        return why;
    }
    sync_directory(directory);
    return std::nullopt;
}

}  // namespace pralo
