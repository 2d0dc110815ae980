// A byte source that hands out its text a few bytes a read, so that lines cross refills of a
// reader's buffer.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "rules/text_reader.h"

namespace pralo::testing {

class trickle_source : public byte_source {
  public:
    trickle_source(std::string text, std::size_t step) : text_(std::move(text)), step_(step) {}
    std::ptrdiff_t read(char* buffer, std::size_t size) override {
        std::size_t count = std::min({size, step_, text_.size() - position_});
        text_.copy(buffer, count, position_);
        position_ += count;
        return static_cast<std::ptrdiff_t>(count);
    }

  private:
    std::string text_;
    std::size_t step_;
    std::size_t position_ = 0;
};

}  // namespace pralo::testing
