#include "files/comparing_sink.h"

#include <algorithm>
#include <cstring>

namespace pralo {

bool comparing_sink::refill() {
    std::ptrdiff_t count = old_->read(buffer_.get(), buffer_size);
    begin_ = 0;
    end_ = count > 0 ? static_cast<std::size_t>(count) : 0;
    return count > 0;
}

bool comparing_sink::write(std::string_view bytes) {
    for (std::string_view rest = bytes; same_ && !rest.empty();) {
        if (begin_ == end_ && !refill()) {
            same_ = false;
            break;
        }
        std::size_t count = std::min(rest.size(), end_ - begin_);
        same_ = std::memcmp(rest.data(), buffer_.get() + begin_, count) == 0;
        begin_ += count;
        rest.remove_prefix(count);
    }
    return out_.write(bytes);
}

bool comparing_sink::same_as_old() {
    if (same_ && begin_ == end_ && refill()) {
        same_ = false;
    }
    return same_ && begin_ == end_;
}

}  // namespace pralo
