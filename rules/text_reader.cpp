#include "rules/text_reader.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "rules/scan.h"

namespace pralo {

std::ptrdiff_t string_source::read(char* buffer, std::size_t size) {
    std::size_t count = std::min(size, text_.size() - position_);
    std::memcpy(buffer, text_.data() + position_, count);
    position_ += count;
    return static_cast<std::ptrdiff_t>(count);
}

bool text_reader::fill() {
    if (at_end_) {
        return false;
    }
    std::ptrdiff_t count = source_.read(buffer_, read_size);
    line_ends_.start(buffer_);
    bytes_before_buffer_ += static_cast<std::uint64_t>(end_ - buffer_);
    begin_ = buffer_;
    if (count <= 0) {
        end_ = buffer_;
        at_end_ = true;
        failed_ = count < 0;
        return false;
    }
    end_ = buffer_ + count;
    // What is read past the end is set, so that no lookup reads a byte never written, and
    // holds no line feed, so that the search for line ends finds none there.
    std::memset(end_, 0, newline_finder::overread);
    return true;
}

bool text_reader::read_spanning_line(const char* found) {
    // The text of a long line is not kept once the next line is read.
    constexpr std::size_t kept_capacity = 1 << 20;
    if (raw_line_.capacity() > kept_capacity) {
        std::string().swap(raw_line_);
    }
    raw_line_.clear();
    while (found == end_) {
        raw_line_.append(begin_, static_cast<std::size_t>(end_ - begin_));
        begin_ = end_;
        if (!fill()) {
            quick_end_ = buffer_;
            if (raw_line_.empty()) {
                raw_line_.assign(1, ' ');
                text_ = raw_line_;
                line_feed_ = false;
                collected_crlf_ = false;
                return false;
            }
            take_collected_line();
            return true;
        }
        found = line_ends_.next(end_);
    }
    if (raw_line_.empty()) {
        take_line_in_buffer(found);
        line_feed_ = true;
        quick_end_ = end_;
    } else {
        auto length = static_cast<std::size_t>(found - begin_) + 1;
        raw_line_.append(begin_, length);
        begin_ += length;
        take_collected_line();
    }
    return true;
}

void text_reader::take_collected_line() {
    quick_end_ = buffer_;
    ++lines_read_;
    std::size_t size = raw_line_.size();
    collected_crlf_ = size >= 2 && raw_line_[size - 1] == '\n' && raw_line_[size - 2] == '\r';
    if (collected_crlf_) {
        raw_line_.erase(size - 2, 1);
        ++crlf_lines_;
    }
    // A longer line is not grown for it, which could copy it. The bytes past the end are
    // set, so that what is read there was written.
    if (raw_line_.size() <= padded_most) {
        std::size_t length = raw_line_.size();
        raw_line_.append(readable_past_end, '\0');
        raw_line_.resize(length);
    }
    line_feed_ = raw_line_.back() == '\n';
    text_ =
        std::string_view(raw_line_.data(), raw_line_.size() - static_cast<std::size_t>(line_feed_));
}

bool text_reader::read_line(std::string& line) {
    if (!read_raw_line()) {
        return false;
    }
    normalise_line(raw_line(), line);
    return true;
}

namespace {

// Byte classes of the normalisation, looked up once per byte on every line read.
struct normalise_classes {
    std::array<bool, 256> white{};
    std::array<bool, 256> trailing{};  // removed at the end of a line: controls and blanks
    normalise_classes() {
        for (int c = 0; c < 256; ++c) {
            auto byte = static_cast<unsigned char>(c);
            white[byte] = is_white_space(byte);
            trailing[byte] = is_control_character(byte) || byte == ' ';
        }
    }
};

const normalise_classes classes;

}  // namespace

void normalise_line(std::string_view raw, std::string& line) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(raw.data());
    std::size_t start = 0;
    while (start < raw.size() && classes.white[bytes[start]]) {
        ++start;
    }
    if (start == raw.size()) {
        line.clear();
        return;
    }
    std::size_t end = raw.size();
    while (end > start && classes.trailing[bytes[end - 1]]) {
        --end;
    }
    if (end == start) {
        line.clear();
        return;
    }
    line.assign(raw.data() + start, end - start);
    // Written without branches so that the compiler can do many bytes at once.
    for (char& c : line) {
        auto byte = static_cast<unsigned char>(c);
        c = (byte < 32 || byte == 127) ? ' ' : c;
    }
}

}  // namespace pralo
