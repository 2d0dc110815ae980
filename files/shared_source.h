// One reading of a byte stream for two readers that take the same bytes, each at its own
// pace: a run that formats a text and the comparison of its output with that text. The bytes
// one has read and the other not yet are kept, so the memory is the distance between them.
#pragma once

#include <cstddef>
#include <string>

#include "rules/text_reader.h"

namespace pralo {

class shared_source {
  public:
    // The reader ahead is ahead by what it has read and not yet used, kept for the other:
    // reads of at most `most_read` bytes keep that small, where the other reader follows
    // closely.
    explicit shared_source(byte_source& source, std::size_t most_read = std::size_t{1} << 16)
        : source_(source), most_read_(most_read) {}
    shared_source(const shared_source&) = delete;
    shared_source& operator=(const shared_source&) = delete;

    byte_source& first() { return first_; }
    byte_source& second() { return second_; }
    // The second reader reads no more: nothing is kept for it from now on.
    void release_second();

    // The most bytes kept at one time.
    std::size_t most_kept() const { return most_kept_; }

  private:
    class reader_end : public byte_source {
      public:
        reader_end(shared_source& owner, int side) : owner_(owner), side_(side) {}
        std::ptrdiff_t read(char* buffer, std::size_t size) override {
            return owner_.read(side_, buffer, size);
        }

      private:
        shared_source& owner_;
        int side_;
    };

    std::ptrdiff_t read(int side, char* buffer, std::size_t size);
    std::ptrdiff_t take_kept(char* buffer, std::size_t size);
    void keep(const char* bytes, std::size_t size);

    byte_source& source_;
    std::size_t most_read_;
    reader_end first_{*this, 0};
    reader_end second_{*this, 1};
    // What the reader `ahead_` has read and the other not yet: kept_ from kept_begin_ on.
    std::string kept_;
    std::size_t kept_begin_ = 0;
    int ahead_ = 0;
    bool second_released_ = false;
    // What the source gave last when it gave no bytes: 0 at its end, -1 on an error. Each
    // reader gets it once it has taken every byte before it.
    std::ptrdiff_t last_result_ = 1;
    std::size_t most_kept_ = 0;
};

}  // namespace pralo
