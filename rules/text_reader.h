// Line input from a byte stream: the raw line as read and its normalised form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rules/buffer_cache.h"
#include "rules/newline_finder.h"

namespace pralo {

// The bytes behind a text stream. read() gives 0 at the end and -1 on an error.
class byte_source {
  public:
    virtual ~byte_source() = default;
    virtual std::ptrdiff_t read(char* buffer, std::size_t size) = 0;
};

class string_source : public byte_source {
  public:
    explicit string_source(std::string text) : text_(std::move(text)) {}
    std::ptrdiff_t read(char* buffer, std::size_t size) override;

  private:
    std::string text_;
    std::size_t position_ = 0;
};

// A text stream: a CR LF pair reads as one LF. Lines are read whole, whatever their length.
class text_reader {
  public:
    explicit text_reader(byte_source& source) : source_(source) { line_ends_.start(buffer_); }
    // The line read may be a view into the reader's own buffer.
    text_reader(const text_reader&) = delete;
    text_reader& operator=(const text_reader&) = delete;

    // Reads the next line into raw_line() exactly as read, line feed included.
    // Gives false at the end of the stream or on a read error; raw_line() is then " ".
    // Inline, as every line read takes it: most lines lie wholly in the buffer, and are not
    // copied out of it. Forced, as the loop of a run that calls it is large: left to itself
    // the compiler may keep it out of line there.
    [[gnu::always_inline]] bool read_raw_line() {
        const char* found = line_ends_.next(end_);
        // Below quick_end_ only when the line before lay in this buffer too (see quick_end_).
        if (found < quick_end_) {
            take_line_in_buffer(found);
            return true;
        }
        return read_spanning_line(found);
    }

    // read_raw_line(), then the normalised form of the line into `line`: white space before
    // the first other character removed, control characters turned into blanks, trailing
    // blanks removed. At the end of the stream `line` keeps its content.
    bool read_line(std::string& line);

    // Past the end of a raw_line() of up to padded_most bytes, readable_past_end more bytes
    // may be read (their values are no part of the text), so that a short piece of it may be
    // copied as a fixed run of bytes, without a choice by its length.
    static constexpr std::size_t readable_past_end = newline_finder::overread;
    static constexpr std::size_t padded_most = std::size_t{1} << 20;

    // Valid until the next read: a view into the read buffer when the line lies wholly in it.
    std::string_view raw_line() const {
        return {text_.data(), text_.size() + static_cast<std::size_t>(line_feed_)};
    }
    // The raw line without its line feed.
    std::string_view raw_text() const { return text_; }
    // True when the last line read ended in a CR LF pair.
    // A line taken from the buffer ended in a pair when the pair's two bytes stand between
    // its text and the rest: not kept at each line, as few lines ask.
    bool last_line_ended_crlf() const {
        return quick_end_ != buffer_ ? begin_ == text_.data() + text_.size() + 2 : collected_crlf_;
    }
    // The length of each line as read plus one, summed over the lines read: the bytes they
    // came from, less the CR of each pair, plus one a line.
    std::uint64_t bytes_read() const {
        return bytes_taken() - taken_at_reset_ + lines_read_ - crlf_lines_;
    }
    // The bytes of the stream that the lines read so far came from, their ends included.
    std::uint64_t bytes_taken() const {
        return bytes_before_buffer_ + static_cast<std::uint64_t>(begin_ - buffer_);
    }
    void reset_bytes_read() {
        taken_at_reset_ = bytes_taken();
        lines_read_ = 0;
        crlf_lines_ = 0;
    }
    bool at_end() const { return at_end_; }
    bool failed() const { return failed_; }

  private:
    bool fill();
    // A line that goes on past the end of the buffer, or the first after a line collected,
    // whose line feed the buffer holds at `found` or not at all (end_).
    bool read_spanning_line(const char* found);
    // The line from begin_ up to its line feed at `found`.
    void take_line_in_buffer(const char* found) {
        char* start = begin_;
        auto size = static_cast<std::size_t>(found - start);
        begin_ = start + size + 1;
        ++lines_read_;
        // line_feed_ holds already: the line before lay in the buffer too, or the long way
        // that took this one sets it.
        text_ = std::string_view(start, size);
        // Before the line feed of an empty line stands the line feed of the line before or
        // the byte in front of the buffer, so the byte before it may be read without asking.
        char* before = start + size - 1;
        if (*before == '\r') [[unlikely]] {
            // The CR of the pair becomes the line's end; the buffer is read past it already.
            *before = '\n';
            text_.remove_suffix(1);
            ++crlf_lines_;
        }
    }
    void take_collected_line();

    byte_source& source_;
    static constexpr std::size_t read_size = 1 << 16;
    // In front of the text, so that the byte before a line at the start of the buffer may be
    // read; as much as keeps the text aligned as the allocation is.
    static constexpr std::size_t front = 64;
    // Not cleared when made: a source that gives less than `read_size` at a time (a shared
    // reading, a pipe) leaves the rest of a new buffer untouched, and so never resident.
    cached_buffer storage_ = take_buffer(front + read_size + newline_finder::overread);
    char* const buffer_ = start_of_text(storage_.get());
    static char* start_of_text(char* storage) {
        storage[front - 1] = '\0';
        return storage + front;
    }
    newline_finder line_ends_;
    // What the buffer holds that is not taken yet.
    char* begin_ = buffer_;
    char* end_ = buffer_;
    // end_ while the last line read lay in the buffer, else its start: a line found below it
    // is taken from the buffer at once, and any other read goes the long way, which also
    // lets go of the text of a line collected.
    const char* quick_end_ = buffer_;
    std::string raw_line_ = " ";  // a line that spans refills of the buffer
    std::string_view text_ = raw_line_;
    bool line_feed_ = false;  // whether the raw line ends in one, past text_
    // Whether the last line ended in a pair, where it was not taken from the buffer (quick_end_
    // is buffer_ then).
    bool collected_crlf_ = false;
    bool at_end_ = false;
    bool failed_ = false;
    // For bytes_read(): where the count began, and the lines and CR LF pairs read since.
    std::uint64_t taken_at_reset_ = 0;
    std::uint64_t lines_read_ = 0;
    std::uint64_t crlf_lines_ = 0;
    // The bytes of the stream read into the buffer before what it holds now: the lines taken
    // end where the buffer is read up to.
    std::uint64_t bytes_before_buffer_ = 0;
};

// The normalisation of read_line, on its own.
void normalise_line(std::string_view raw, std::string& line);

}  // namespace pralo
