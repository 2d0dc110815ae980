// A sink that passes every byte on and tells whether they were, all told, the old text.
#pragma once

#include <cstddef>

#include "engine/output.h"
#include "rules/buffer_cache.h"
#include "rules/text_reader.h"

namespace pralo {

class comparing_sink : public output_sink {
  public:
    // Without an old text to read, nothing written is the same as it.
    comparing_sink(output_sink& out, byte_source* old) : out_(out), old_(old), same_(old) {}

    bool write(std::string_view bytes) override;
    int error() const override { return out_.error(); }
    std::size_t piece_size() const override { return out_.piece_size(); }
    // True when the bytes written so far are the whole old text, no more and no less.
    bool same_as_old();
    // True once the bytes written are not the old text's first bytes.
    bool differs() const { return !same_; }

  private:
    bool refill();

    output_sink& out_;
    byte_source* old_;
    bool same_;
    // The old text is read a piece at a time: more would only be held longer, in each of the
    // files written side by side. Not cleared when made, as only what is read is compared.
    static constexpr std::size_t buffer_size = std::size_t{1} << 14;
    cached_buffer buffer_ = take_buffer(buffer_size);
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
};

}  // namespace pralo
