#include "files/descriptors.h"

#include <unistd.h>

#include <cerrno>

namespace pralo {

int write_all(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t count = ::write(descriptor, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return errno;
        }
        if (count == 0) {
            return EIO;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return 0;
}

std::optional<std::string> read_whole(byte_source& source) {
    std::string text;
    char buffer[1 << 16];
    for (;;) {
        std::ptrdiff_t count = source.read(buffer, sizeof buffer);
        if (count < 0) {
            return std::nullopt;
        }
        if (count == 0) {
            return text;
        }
        text.append(buffer, static_cast<std::size_t>(count));
    }
}

std::ptrdiff_t descriptor_source::read(char* buffer, std::size_t size) {
    for (;;) {
        ssize_t count = ::read(descriptor_, buffer, size);
        if (count >= 0) {
            return count;
        }
        if (errno != EINTR) {
            error_ = errno;
            return -1;
        }
    }
}

bool descriptor_sink::write(std::string_view bytes) {
    int error = write_all(descriptor_, bytes);
    if (error != 0 && error_ == 0) {
        error_ = error;
    }
    return error == 0;
}

}  // namespace pralo
