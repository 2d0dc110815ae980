#include "files/disk_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "files/descriptors.h"
#include "files/pending_disk_file.h"
#include "files/scratch_disk_file.h"

namespace pralo {

namespace {

class descriptor_file : public writable_file {
  public:
    explicit descriptor_file(int descriptor) : descriptor_(descriptor) {}
    ~descriptor_file() override { close(); }

    bool write(std::string_view bytes) override {
        if (descriptor_ < 0) {
            error_ = EBADF;
            return false;
        }
        error_ = write_all(descriptor_, bytes);
        return error_ == 0;
    }

    bool close() override {
        if (descriptor_ < 0) {
            return false;
        }
        int result = ::close(descriptor_);
        descriptor_ = -1;
        if (result != 0) {
            error_ = errno;
        }
        return result == 0;
    }

    int error() const override { return error_; }

  private:
    int descriptor_;
    int error_ = 0;
};

class disk_source : public source_file {
  public:
    explicit disk_source(int descriptor) : descriptor_(descriptor), reader_(descriptor) {
        struct stat found {};
        awaits_writer_ = ::fstat(descriptor, &found) == 0 && S_ISFIFO(found.st_mode);
    }
    ~disk_source() override { ::close(descriptor_); }
    disk_source(const disk_source&) = delete;
    disk_source& operator=(const disk_source&) = delete;

    std::ptrdiff_t read(char* buffer, std::size_t size) override {
        if (awaits_writer_) {
            awaits_writer_ = false;
            wait_for_writer();
        }
        return reader_.read(buffer, size);
    }
    int status(file_status& status) override { return descriptor_status(descriptor_, status); }
    int try_lock() override {
        while (::flock(descriptor_, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EINTR) {
                return errno;
            }
        }
        return 0;
    }

  private:
    // A named pipe opened before any writer reads as ended until one comes: its text is
    // waited for, as a reading that waits on the open would have.
    // Should the wait fail, the reading goes on as before it.
    void wait_for_writer() const {
        pollfd ready{descriptor_, POLLIN, 0};
        while (::poll(&ready, 1, -1) < 0 && errno == EINTR) {
        }
    }

    int descriptor_;
    descriptor_source reader_;
    bool awaits_writer_ = false;
};

file_kind kind_of(mode_t mode) {
    if (S_ISREG(mode)) {
        return file_kind::regular;
    }
    if (S_ISDIR(mode)) {
        return file_kind::directory;
    }
    return S_ISLNK(mode) ? file_kind::symbolic_link : file_kind::other;
}

void fill_status(const struct stat& from, file_status& to) {
    to.kind = kind_of(from.st_mode);
    to.device = from.st_dev;
    to.inode = from.st_ino;
    to.mode = from.st_mode & 07777;
    to.owner = from.st_uid;
    to.group = from.st_gid;
    to.links = from.st_nlink;
    to.size = static_cast<std::uint64_t>(from.st_size);
    to.modified = from.st_mtime;
}

std::uint32_t current_creation_mode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

int descriptor_status(int descriptor, file_status& status) {
    struct stat found {};
    if (::fstat(descriptor, &found) != 0) {
        return errno;
    }
    fill_status(found, status);
    return 0;
}

int rename_without_replacing(const std::string& from, const std::string& to) {
#ifdef SYS_renameat2
    constexpr unsigned int no_replace = 1;
    if (::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), no_replace) == 0) {
        return 0;
    }
    if (errno != ENOSYS && errno != EINVAL) {
        return errno;
    }
#endif
    // A hard link fails when the new name exists, so nothing can be replaced in between.
    if (::link(from.c_str(), to.c_str()) != 0) {
        return errno;
    }
    return ::unlink(from.c_str()) == 0 ? 0 : errno;
}

// The mask is read once, before any thread can create files, since reading it means setting it.
disk_files::disk_files(temporary_kind kind)
    : temporary_kind_(kind), creation_mode_(current_creation_mode()) {}

bool disk_files::exists(const std::string& name) {
    struct stat status {};
    return ::lstat(name.c_str(), &status) == 0;
}

std::unique_ptr<byte_source> disk_files::open_read(const std::string& name) {
    std::unique_ptr<source_file> file;
    file_status found;
    // A directory opens for reading but gives no text.
    if (open_source(name, file) != 0 || file->status(found) != 0 ||
        found.kind == file_kind::directory) {
        return nullptr;
    }
    return file;
}

create_result disk_files::create(const std::string& name, create_mode mode) {
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY;
    mode_t permissions = 0666;
    if (mode == create_mode::replace_content) {
        flags |= O_TRUNC;
    } else {
        flags |= O_EXCL | O_NOFOLLOW;
    }
    if (mode == create_mode::new_only) {
        permissions = 0600;
    }
    int descriptor = ::open(name.c_str(), flags, permissions);
    if (descriptor < 0) {
        return create_result{nullptr, errno == EEXIST, errno};
    }
    return create_result{std::make_unique<descriptor_file>(descriptor), false, 0};
}

int disk_files::remove(const std::string& name) {
    return ::unlink(name.c_str()) == 0 ? 0 : errno;
}

bool disk_files::rename_new(const std::string& from, const std::string& to) {
    return rename_without_replacing(from, to) == 0;
}

bool disk_files::same_file(const std::string& first, const std::string& second) {
    file_status one;
    file_status other;
    return status(first, one, follow_links::yes) == 0 &&
           status(second, other, follow_links::yes) == 0 && one.same_file_as(other);
}

std::optional<std::vector<std::string>> disk_files::normal_files() {
    DIR* directory = ::opendir(".");
    if (directory == nullptr) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    while (dirent* entry = ::readdir(directory)) {
        std::string name = entry->d_name;
        struct stat status {};
        if (name[0] != '.' && ::stat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
            names.push_back(name);
        }
    }
    ::closedir(directory);
    return names;
}

int disk_files::status(const std::string& name, file_status& status, follow_links follow) {
    struct stat found {};
    int result =
        follow == follow_links::yes ? ::stat(name.c_str(), &found) : ::lstat(name.c_str(), &found);
    if (result != 0) {
        return errno;
    }
    fill_status(found, status);
    return 0;
}

int disk_files::read_link(const std::string& name, std::string& target) {
    std::string buffer(PATH_MAX, '\0');
    ssize_t length = ::readlink(name.c_str(), buffer.data(), buffer.size());
    if (length < 0) {
        return errno;
    }
    if (static_cast<std::size_t>(length) == buffer.size()) {
        return ENAMETOOLONG;
    }
    target.assign(buffer.data(), static_cast<std::size_t>(length));
    return 0;
}

int disk_files::resolve(const std::string& name, std::string& resolved) {
    char* found = ::realpath(name.c_str(), nullptr);
    if (found == nullptr) {
        return errno;
    }
    resolved = found;
    std::free(found);
    return 0;
}

int disk_files::open_source(const std::string& name, std::unique_ptr<source_file>& file) {
    int descriptor = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        return errno;
    }
    // Reading then waits as usual; only the open itself must not wait for a writer.
    int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        int error = errno;
        ::close(descriptor);
        return error;
    }
    file = std::make_unique<disk_source>(descriptor);
    return 0;
}

int disk_files::create_pending(const std::string& directory, std::unique_ptr<pending_file>& file) {
    return pending_disk_file::create(directory, temporary_kind_ == temporary_kind::named, file);
}

int disk_files::create_scratch(std::unique_ptr<scratch_file>& file) {
    return create_scratch_disk_file(temporary_directory(), temporary_kind_ == temporary_kind::named,
                                    file);
}

int disk_files::link(const std::string& from, const std::string& to) {
    return ::link(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int disk_files::sync_directory(const std::string& directory) {
    int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return errno;
    }
    int error = ::fsync(descriptor) == 0 ? 0 : errno;
    ::close(descriptor);
    // Some file systems cannot flush a directory and say so: there is nothing to flush there.
    return error == EINVAL || error == ENOTSUP ? 0 : error;
}

bool disk_files::may_write(const std::string& name) {
    struct stat found {};
    if (::stat(name.c_str(), &found) != 0) {
        return false;
    }
    if (::geteuid() == 0 && (found.st_mode & 0222) == 0) {
        return false;
    }
    return ::faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) == 0;
}

}  // namespace pralo
