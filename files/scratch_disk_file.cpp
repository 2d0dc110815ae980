#include "files/scratch_disk_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "files/descriptors.h"
#include "files/paths.h"

namespace pralo {

namespace {

class scratch_disk_file : public scratch_file {
  public:
    explicit scratch_disk_file(int descriptor) : descriptor_(descriptor), reader_(descriptor) {}
    ~scratch_disk_file() override { ::close(descriptor_); }
    scratch_disk_file(const scratch_disk_file&) = delete;
    scratch_disk_file& operator=(const scratch_disk_file&) = delete;

    bool write(std::string_view bytes) override {
        error_ = write_all(descriptor_, bytes);
        return error_ == 0;
    }
    int error() const override { return error_; }
    int rewind() override { return ::lseek(descriptor_, 0, SEEK_SET) == 0 ? 0 : errno; }
    // The old text stays past the new one, so that its pages are written over, not made
    // anew.
    int start_over() override { return rewind(); }
    std::ptrdiff_t read(char* buffer, std::size_t size) override {
        std::ptrdiff_t count = reader_.read(buffer, size);
        if (count < 0) {
            error_ = reader_.error();
        }
        return count;
    }

  private:
    int descriptor_;
    descriptor_source reader_;
    int error_ = 0;
};

int open_unnamed(const std::string& directory) {
#ifdef O_TMPFILE
    return ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
#else
    errno = EOPNOTSUPP;
    return -1;
#endif
}

// The errors with which a kernel or file system says it has no unnamed files.
bool unnamed_unsupported(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// A new name, removed as soon as the file is open: the name lives for two system calls.
int open_named(const std::string& directory, int& descriptor) {
    std::string beside = directory.ends_with('/') ? directory : directory + "/";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = temporary_name(beside);
        descriptor = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (descriptor >= 0) {
            ::unlink(name.c_str());
            return 0;
        }
        if (errno != EEXIST) {
            return errno;
        }
    }
    return EEXIST;
}

}  // namespace

std::string temporary_directory() {
    const char* directory = std::getenv("TMPDIR");
    return directory != nullptr && *directory != '\0' ? directory : "/tmp";
}

int create_scratch_disk_file(const std::string& directory, bool named_only,
                             std::unique_ptr<scratch_file>& file) {
    int descriptor = -1;
    if (!named_only) {
        descriptor = open_unnamed(directory);
        if (descriptor < 0 && !unnamed_unsupported(errno)) {
            return errno;
        }
    }
    if (descriptor < 0) {
        if (int error = open_named(directory, descriptor)) {
            return error;
        }
    }
    file = std::make_unique<scratch_disk_file>(descriptor);
    return 0;
}

}  // namespace pralo
