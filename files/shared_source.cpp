#include "files/shared_source.h"

#include <algorithm>

namespace pralo {

std::ptrdiff_t shared_source::read(int side, char* buffer, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    if (side != ahead_ && kept_begin_ < kept_.size()) {
        return take_kept(buffer, size);
    }
    if (last_result_ <= 0) {
        return last_result_;
    }
    std::ptrdiff_t count = source_.read(buffer, std::min(size, most_read_));
    if (count <= 0) {
        last_result_ = count < 0 ? -1 : 0;
        return last_result_;
    }
    if (!(side == 0 && second_released_)) {
        ahead_ = side;
        keep(buffer, static_cast<std::size_t>(count));
    }
    return count;
}

std::ptrdiff_t shared_source::take_kept(char* buffer, std::size_t size) {
    std::size_t count = std::min(size, kept_.size() - kept_begin_);
    kept_.copy(buffer, count, kept_begin_);
    kept_begin_ += count;
    if (kept_begin_ == kept_.size()) {
        kept_.clear();
        kept_begin_ = 0;
    }
    return static_cast<std::ptrdiff_t>(count);
}

void shared_source::keep(const char* bytes, std::size_t size) {
    // What was taken is dropped once it is the larger part or a few kilobytes, so that little
    // more than the distance is held, and moving the rest down costs no more, all told, than
    // a few times keeping it did.
    constexpr std::size_t most_taken = std::size_t{1} << 13;
    if (kept_begin_ > std::min(kept_.size() / 2, most_taken)) {
        kept_.erase(0, kept_begin_);
        kept_begin_ = 0;
    }
    kept_.append(bytes, size);
    most_kept_ = std::max(most_kept_, kept_.size() - kept_begin_);
}

void shared_source::release_second() {
    second_released_ = true;
    if (ahead_ == 0) {
        std::string().swap(kept_);
        kept_begin_ = 0;
    }
}

}  // namespace pralo
