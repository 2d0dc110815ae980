#include "engine/output.h"

#include <cerrno>

namespace pralo {

void line_writer::write_text(std::string_view text) {
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            if (!failed_) {
                buffer_.append(text);
            }
            break;
        }
        write_line(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    flush_when_full();
}

bool line_writer::flush() {
    if (!failed_ && !buffer_.empty() && !sink_.write(buffer_)) {
        failed_ = true;
    }
    buffer_.clear();
    return !failed_;
}

}  // namespace pralo
