#include "console/file_services.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

namespace pralo {

namespace {

class descriptor_file : public writable_file {
  public:
    explicit descriptor_file(int descriptor) : descriptor_(descriptor) {}
    ~descriptor_file() override { close(); }

    bool write(std::string_view bytes) override {
        return descriptor_ >= 0 && write_all(descriptor_, bytes);
    }

    bool close() override {
        if (descriptor_ < 0) {
            return false;
        }
        int result = ::close(descriptor_);
        descriptor_ = -1;
        return result == 0;
    }

  private:
    int descriptor_;
};

bool rename_without_replacing(const std::string& from, const std::string& to) {
#ifdef SYS_renameat2
    constexpr unsigned int no_replace = 1;
    if (::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), no_replace) == 0) {
        return true;
    }
    if (errno != ENOSYS && errno != EINVAL) {
        return false;
    }
#endif
    // A hard link fails when the new name exists, so nothing can be replaced in between.
    if (::link(from.c_str(), to.c_str()) != 0) {
        return false;
    }
    return ::unlink(from.c_str()) == 0;
}

}  // namespace

bool disk_files::exists(const std::string& name) {
    struct stat status {};
    return ::lstat(name.c_str(), &status) == 0;
}

std::unique_ptr<byte_source> disk_files::open_read(const std::string& name) {
    struct stat status {};
    // A directory opens for reading but gives no text.
    if (::stat(name.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        return nullptr;
    }
    return file_source::open(name);
}

create_result disk_files::create(const std::string& name, create_mode mode) {
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC;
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
        return create_result{nullptr, errno == EEXIST};
    }
    return create_result{std::make_unique<descriptor_file>(descriptor), false};
}

bool disk_files::remove(const std::string& name) {
    return ::unlink(name.c_str()) == 0;
}

bool disk_files::rename_new(const std::string& from, const std::string& to) {
    return rename_without_replacing(from, to);
}

bool disk_files::replace(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool disk_files::same_file(const std::string& first, const std::string& second) {
    struct stat one {};
    struct stat other {};
    return ::stat(first.c_str(), &one) == 0 && ::stat(second.c_str(), &other) == 0 &&
           one.st_dev == other.st_dev && one.st_ino == other.st_ino;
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

create_result create_unique(file_services& files, const std::string& prefix,
                            const std::string& suffix, std::string& name) {
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = prefix;
        for (int i = 0; i < 6; ++i) {
            candidate += letters[pick(random)];
        }
        candidate += suffix;
        create_result result = files.create(candidate, create_mode::new_only);
        if (result.file || !result.name_taken) {
            name = candidate;
            return result;
        }
    }
    return create_result{nullptr, true};
}

}  // namespace pralo
