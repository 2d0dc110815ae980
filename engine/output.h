// Where a run's bytes go, and the buffered writer of output lines in front of it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "rules/buffer_cache.h"

namespace pralo {

class output_sink {
  public:
    virtual ~output_sink() = default;
    // False when the bytes could not all be written.
    virtual bool write(std::string_view bytes) = 0;
    // The system's reason for a failed write, 0 when there is none to give.
    virtual int error() const { return 0; }
    // How much a writer in front of the sink collects before each write.
    virtual std::size_t piece_size() const { return default_piece_size; }
    static constexpr std::size_t default_piece_size = std::size_t{1} << 16;
};

class string_sink : public output_sink {
  public:
    bool write(std::string_view bytes) override {
        text.append(bytes);
        return true;
    }
    std::string text;
};

enum class line_end { lf, crlf };

// Collects output lines and hands them to the sink in large pieces. After the first failed
// write it drops everything and reports failed().
class line_writer {
  public:
    explicit line_writer(output_sink& sink)
        : sink_(sink),
          capacity_(sink.piece_size()),
          room_(capacity_ + std::max(capacity_, 2 * short_line) + 2),
          // Not cleared: only what lines were put in is read, and the room past the capacity
          // is seldom reached, so seldom resident.
          buffer_(take_buffer(room_)),
          end_(buffer_.get()),
          full_(buffer_.get() + capacity_) {}

    void set_line_end(line_end end) {
        crlf_ = end == line_end::crlf;
        std::memcpy(line_end_, crlf_ ? "\r\n" : "\n\n", 2);
        line_end_size_ = crlf_ ? 2 : 1;
    }
    // Here, so that the per-line path of every caller inlines it.
    void write_line(std::string_view line) { write_indented_line(0, line); }
    // The same after `blanks` blanks, put straight into the buffer. Forced inline: left to
    // itself, the compiler may keep it out of line in the large loop of a run.
    [[gnu::always_inline]] void write_indented_line(std::size_t blanks, std::string_view line) {
        if (failed_) {
            return;
        }
        if (blanks + line.size() >= capacity_) {
            write_long_line(blanks, line);
            return;
        }
        // Below capacity before and each piece below capacity: the room always suffices.
        char* at = end_;
        if (blanks != 0) {
            std::memset(at, ' ', blanks);
            at += blanks;
        }
        if (!line.empty()) {
            std::memcpy(at, line.data(), line.size());
            at += line.size();
        }
        end_line(at);
    }
    // write_indented_line() of a line whose first `short_line` bytes may be read whatever its
    // length, as a short line read by a text_reader: a short line and its indentation are
    // put into the buffer as fixed runs, which the next line writes over, where calls would
    // choose a copy by the length (a choice the processor often guesses wrong).
    static constexpr std::size_t short_line = 64;
    void write_readable_line(std::size_t blanks, std::string_view line) {
#if defined(__SSE2__)
        // Both below short_line, in one test. After a failed write the buffer is never handed
        // on, so the runs need not ask. Below capacity before the line, the runs end inside the
        // room, whatever the capacity.
        if ((blanks | line.size()) < short_line) {
            char* at = end_;
            const __m128i spaces = _mm_set1_epi8(' ');
            for (std::size_t i = 0; i < short_line; i += 16) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(at + i), spaces);
            }
            at += blanks;
            for (std::size_t i = 0; i < short_line; i += 16) {
                _mm_storeu_si128(
                    reinterpret_cast<__m128i*>(at + i),
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + i)));
            }
            end_line(at + line.size());
            return;
        }
#endif
        write_indented_line(blanks, line);
    }
    // Writes text whose lines end in '\n', each turned into the chosen line end.
    void write_text(std::string_view text);
    bool flush();
    bool failed() const {
        return failed_;
    }

  private:
    // The line end after a line put into the buffer up to `at`.
    void end_line(char* at) {
        // Both bytes of a pair, whichever end is chosen: the room holds them, and a byte past
        // the end is written over by the next line or never handed on.
        std::memcpy(at, line_end_, 2);
        end_ = at + line_end_size_;
        flush_when_full();
    }
    std::size_t used() const {
        return static_cast<std::size_t>(end_ - buffer_.get());
    }
    // Straight to the sink, so that a long line is not copied into the buffer.
    void write_long_line(std::size_t blanks, std::string_view line);
    // Text without a line end; it may be of any length.
    void write_piece(std::string_view text);
    void flush_when_full() {
        if (end_ >= full_) {
            flush();
        }
    }

    output_sink& sink_;
    const std::size_t capacity_;
    // What the buffer holds at most: below capacity, and then one piece below capacity with
    // its line end, or the runs of a short line (write_readable_line) with its line end.
    const std::size_t room_;
    cached_buffer buffer_;
    // Where the next byte goes, and where the buffer counts as full.
    char* end_;
    char* const full_;
    bool crlf_ = false;
    char line_end_[2] = {'\n', '\n'};
    std::size_t line_end_size_ = 1;
    bool failed_ = false;
};

}  // namespace pralo
