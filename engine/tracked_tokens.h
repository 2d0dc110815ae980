// What a scan without regions tracks token by token: a token that is the open token of a
// comment, and a quote that is a token of its own. A line that can hold neither has every
// token processed, which lets the passes take it as a plain scan would.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/byte_finder.h"
#include "rules/format_rules.h"

namespace pralo {

class tracked_tokens {
  public:
    explicit tracked_tokens(const format_rules& rules);

    // False only where no token of `line` is a comment's open token or a lone quote. Most
    // lines hold no byte that either begins with, which sixteen bytes at a time tell.
    bool may_be_in(std::string_view line) const {
        for (std::size_t at = starts_.find(line, 0); at < line.size();
             at = starts_.find(line, at + 1)) {
            if (begins_one_at(line, at)) {
                return true;
            }
        }
        return false;
    }

    // False only where no comment's open token stands in `line`, as a token or not. The
    // loop is written out again, not shared with may_be_in(): with one helper for both, the
    // compiler inlined the line loop of templates with regions otherwise, 0.6 to 2.6 % slower.
    bool may_open_comment(std::string_view line) const {
        for (std::size_t at = opens_starts_.find(line, 0); at < line.size();
             at = opens_starts_.find(line, at + 1)) {
            if (opens_at(line, at)) {
                return true;
            }
        }
        return false;
    }

  private:
    bool begins_one_at(std::string_view line, std::size_t at) const;
    bool opens_at(std::string_view line, std::size_t at) const;
    // Whether the bytes on both sides of a quote at `at` let it be a token alone.
    bool stands_alone(std::string_view line, std::size_t at) const;

    basic_byte_finder<8> starts_;
    basic_byte_finder<8> opens_starts_;
    std::vector<std::string> opens_;
    // Bytes that only a word holds: no white space, control byte or byte of a delimiter.
    std::array<bool, 256> word_only_{};
    // Quotes that are part of a delimiter.
    std::array<bool, 256> delimiter_quote_{};
};

}  // namespace pralo
