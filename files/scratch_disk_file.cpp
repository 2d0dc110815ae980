#include "files/scratch_disk_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "files/descriptors.h"
#include "files/temporary_file.h"

namespace pralo {

namespace {

// A pipe of the calling thread's: the system puts a file's pages in it without copying them
// and copies them once, into the output file.
class thread_pipe {
  public:
    // What one move asks for: few system calls, and the pages stay the file's own.
    static constexpr std::size_t size = std::size_t{1} << 20;

    thread_pipe() = default;
    thread_pipe(const thread_pipe&) = delete;
    thread_pipe& operator=(const thread_pipe&) = delete;
    ~thread_pipe() { drop(); }

    // False when there is none and none can be made. A smaller pipe than asked for only
    // moves less at a time.
    bool ready() {
        if (ends_[0] < 0 && ::pipe2(ends_, O_CLOEXEC) == 0) {
            ::fcntl(ends_[1], F_SETPIPE_SZ, static_cast<int>(size));
        }
        return ends_[0] >= 0;
    }
    // Drops what the pipe holds, with the pipe.
    void drop() {
        for (int& end : ends_) {
            if (end >= 0) {
                ::close(end);
            }
            end = -1;
        }
    }
    int reading_end() const { return ends_[0]; }
    int writing_end() const { return ends_[1]; }

  private:
    int ends_[2] = {-1, -1};
};

thread_local thread_pipe pipe_of_thread;

// Moves `size` bytes from the pipe to `to`; how many went.
std::size_t empty_pipe(thread_pipe& pipe, int to, std::size_t size) {
    std::size_t given = 0;
    while (given < size) {
        ssize_t count =
            ::splice(pipe.reading_end(), nullptr, to, nullptr, size - given, SPLICE_F_MOVE);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;
        }
        given += static_cast<std::size_t>(count);
    }
    return given;
}

// Only a regular file is sure to copy the pages it takes from a pipe before the move ends.
// A pipe or a socket would keep them, and see what the scratch file is written over with
// later. A file open for appending takes none.
bool copies_what_it_takes(int to) {
    struct stat status {};
    int flags = ::fcntl(to, F_GETFL);
    return ::fstat(to, &status) == 0 && S_ISREG(status.st_mode) && flags >= 0 &&
           (flags & O_APPEND) == 0;
}

// Moves up to `size` bytes from the reading position of `from` to `to` through the thread's
// pipe and puts the reading position after them.
int send_file(int from, int to, std::size_t size, std::size_t& moved) {
    moved = 0;
    thread_pipe& pipe = pipe_of_thread;
    if (size == 0 || !copies_what_it_takes(to) || !pipe.ready()) {
        return 0;
    }
    off_t start = ::lseek(from, 0, SEEK_CUR);
    if (start < 0) {
        return errno;
    }
    loff_t at = start;
    while (moved < size) {
        ssize_t taken = ::splice(from, &at, pipe.writing_end(), nullptr,
                                 std::min(size - moved, thread_pipe::size), SPLICE_F_MOVE);
        if (taken < 0 && errno == EINTR) {
            continue;
        }
        if (taken <= 0) {
            break;
        }
        std::size_t given = empty_pipe(pipe, to, static_cast<std::size_t>(taken));
        moved += given;
        if (given < static_cast<std::size_t>(taken)) {
            pipe.drop();  // the rest is read again from the file
            break;
        }
    }
    return ::lseek(from, start + static_cast<off_t>(moved), SEEK_SET) < 0 ? errno : 0;
}

class scratch_disk_file : public scratch_file {
  public:
    explicit scratch_disk_file(int descriptor) : descriptor_(descriptor), reader_(descriptor) {}
    ~scratch_disk_file() override { ::close(descriptor_); }
    scratch_disk_file(const scratch_disk_file&) = delete;
    scratch_disk_file& operator=(const scratch_disk_file&) = delete;

    bool write(std::string_view bytes) override {
        error_ = write_all(descriptor_, bytes);
        written_ += bytes.size();
        extent_ = std::max(extent_, written_);
        return error_ == 0;
    }
    int error() const override { return error_; }
    int rewind() override { return ::lseek(descriptor_, 0, SEEK_SET) == 0 ? 0 : errno; }
    // The old text stays past the new one, so that its pages are written over, not made
    // anew; unless there is so much of it that keeping it would hold much disk to the end.
    int start_over() override {
        if (extent_ > kept_at_most) {
            if (::ftruncate(descriptor_, 0) != 0) {
                return errno;
            }
            extent_ = 0;
        }
        written_ = 0;
        return rewind();
    }
    int send_to(output_sink& out, std::size_t size, std::size_t& moved) override {
        auto* sink = dynamic_cast<descriptor_sink*>(&out);
        if (sink == nullptr) {
            moved = 0;
            return 0;
        }
        return send_file(descriptor_, sink->descriptor(), size, moved);
    }
    std::ptrdiff_t read(char* buffer, std::size_t size) override {
        std::ptrdiff_t count = reader_.read(buffer, size);
        if (count < 0) {
            error_ = reader_.error();
        }
        return count;
    }

  private:
    static constexpr std::size_t kept_at_most = std::size_t{8} << 20;

    int descriptor_;
    descriptor_source reader_;
    int error_ = 0;
    std::size_t written_ = 0;  // since the last start
    std::size_t extent_ = 0;   // the most written since the file was last emptied
};

}  // namespace

std::string temporary_directory() {
    const char* directory = std::getenv("TMPDIR");
    return directory != nullptr && *directory != '\0' ? directory : "/tmp";
}

int create_scratch_disk_file(const std::string& directory, bool named_only,
                             std::unique_ptr<scratch_file>& file) {
    int descriptor = -1;
    std::string name;
    if (int error = open_temporary(directory, named_only, O_RDWR, descriptor, name)) {
        return error;
    }
    // A name lives for two system calls: the file is only ever reached by its descriptor.
    if (!name.empty()) {
        ::unlink(name.c_str());
    }
    file = std::make_unique<scratch_disk_file>(descriptor);
    return 0;
}

}  // namespace pralo
