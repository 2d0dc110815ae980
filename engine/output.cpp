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

void line_writer::write_long_line(std::string_view line) {
    if (!flush()) {
        return;
    }
    if (!sink_.write(line) || !sink_.write(crlf_ ? "\r\n" : "\n")) {
        failed_ = true;
    }
}

bool line_writer::flush() {
    if (!failed_ && !buffer_.empty() && !sink_.write(buffer_)) {
        failed_ = true;
    }
    buffer_.clear();
    return !failed_;
}

}  // namespace pralo
