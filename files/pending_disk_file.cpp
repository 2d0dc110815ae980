#include "files/pending_disk_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/descriptors.h"
#include "files/disk_files.h"
#include "files/paths.h"
#include "files/temporary_cleanup.h"
#include "files/temporary_file.h"

namespace pralo {

int pending_disk_file::create(const std::string& directory, bool named_only,
                              std::unique_ptr<pending_file>& file) {
    int descriptor = -1;
    std::string name;
    if (int error = open_temporary(directory, named_only, O_WRONLY, descriptor, name)) {
        return error;
    }
    file.reset(new pending_disk_file(descriptor, directory, name));
    return 0;
}

pending_disk_file::pending_disk_file(int descriptor, std::string directory, std::string name)
    : descriptor_(descriptor), directory_(std::move(directory)), name_(std::move(name)) {
    if (!name_.empty()) {
        slot_ = note_temporary(name_);
    }
}

pending_disk_file::~pending_disk_file() {
    if (!placed_ && !name_.empty()) {
        ::unlink(name_.c_str());
    }
    forget_temporary(slot_);
    ::close(descriptor_);
}

bool pending_disk_file::write(std::string_view bytes) {
    if (!writing_) {
        error_ = EBADF;
        return false;
    }
    error_ = write_all(descriptor_, bytes);
    return error_ == 0;
}

bool pending_disk_file::close() {
    bool was_writing = writing_;
    writing_ = false;
    return was_writing;
}

int pending_disk_file::sync() {
    return ::fsync(descriptor_) == 0 ? 0 : errno;
}

int pending_disk_file::set_owner(std::uint32_t owner, std::uint32_t group) {
    if (::fchown(descriptor_, owner, group) == 0) {
        return 0;
    }
    int error = errno;
    // Without the right to give the file away, its group may still be one of ours.
    ::fchown(descriptor_, static_cast<uid_t>(-1), group);
    return error;
}

int pending_disk_file::set_mode(std::uint32_t mode) {
    return ::fchmod(descriptor_, mode) == 0 ? 0 : errno;
}

int pending_disk_file::status(file_status& status) {
    return descriptor_status(descriptor_, status);
}

int pending_disk_file::link_unnamed(const std::string& name) {
    std::string path = "/proc/self/fd/" + std::to_string(descriptor_);
    if (::linkat(AT_FDCWD, path.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return 0;
    }
    return errno;
}

int pending_disk_file::link_under_temporary_name(std::string& name, int& slot) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporary_name_in(directory_);
        int error = link_unnamed(name);
        if (error == 0) {
            slot = note_temporary(name);
            return 0;
        }
        if (error != EEXIST) {
            return error;
        }
    }
    return EEXIST;
}

void pending_disk_file::placed() {
    placed_ = true;
    forget_temporary(slot_);
    slot_ = -1;
}

int pending_disk_file::replace(const std::string& target) {
    if (!name_.empty()) {
        if (::rename(name_.c_str(), target.c_str()) != 0) {
            return errno;
        }
        placed();
        return 0;
    }
    // No call gives an unnamed file a name that is taken: it gets a temporary one first.
    std::string name;
    int slot = -1;
    if (int error = link_under_temporary_name(name, slot)) {
        return error;
    }
    int error = ::rename(name.c_str(), target.c_str()) == 0 ? 0 : errno;
    if (error != 0) {
        ::unlink(name.c_str());
    }
    forget_temporary(slot);
    if (error == 0) {
        placed();
    }
    return error;
}

int pending_disk_file::keep_as(const std::string& name) {
    int error = name_.empty() ? link_unnamed(name) : rename_without_replacing(name_, name);
    if (error == 0) {
        placed();
    }
    return error;
}

}  // namespace pralo
