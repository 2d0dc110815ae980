#include "engine/output.h"

#include <cerrno>

namespace pralo {

void line_writer::write_text(std::string_view text) {
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            write_piece(text);
            break;
        }
        write_line(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    flush_when_full();
}

void line_writer::write_piece(std::string_view text) {
    if (failed_) {
        return;
    }
    if (used() + text.size() > room_ && !flush()) {
        return;
    }
    if (text.size() > room_) {
        if (!sink_.write(text)) {
            failed_ = true;
        }
        return;
    }
    std::memcpy(end_, text.data(), text.size());
    end_ += text.size();
}

void line_writer::write_long_line(std::size_t blanks, std::string_view line) {
    if (!flush()) {
        return;
    }
    if (blanks != 0 && !sink_.write(std::string(blanks, ' '))) {
        failed_ = true;
        return;
    }
    if (!sink_.write(line) || !sink_.write(crlf_ ? "\r\n" : "\n")) {
        failed_ = true;
    }
}

bool line_writer::flush() {
    if (!failed_ && used() != 0 && !sink_.write({buffer_.get(), used()})) {
        failed_ = true;
    }
    end_ = buffer_.get();
    return !failed_;
}

}  // namespace pralo
