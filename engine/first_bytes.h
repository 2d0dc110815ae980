// A set of bytes: those that some text of a list begins with.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "rules/scan.h"

namespace pralo {

class first_bytes {
  public:
    template <typename texts>
    void add_all(const texts& list) {
        for (std::string_view text : list) {
            add(text);
        }
    }
    void add(std::string_view text) {
        if (!text.empty()) {
            set_[static_cast<unsigned char>(text[0])] = true;
        }
    }
    // The first byte in both letter cases, a to z only.
    void add_either_case(std::string_view text) {
        if (!text.empty()) {
            set_[static_cast<unsigned char>(upper_char(text[0]))] = true;
            set_[static_cast<unsigned char>(lower_char(text[0]))] = true;
        }
    }
    bool contains(char c) const { return set_[static_cast<unsigned char>(c)]; }
    unsigned bit(char c) const { return contains(c) ? 1u : 0u; }
    // Where the first byte of the set stands in `text` from `from` on, or text.size().
    std::size_t find_in(std::string_view text, std::size_t from) const {
        // Eight bytes with one test, as most of a line holds no byte of the set.
        const char* bytes = text.data();
        while (from + 8 <= text.size()) {
            const char* at = bytes + from;
            // Bits, not booleans, so that the eight tests need no branch between them.
            unsigned any = bit(at[0]) | bit(at[1]) | bit(at[2]) | bit(at[3]) | bit(at[4]) |
                           bit(at[5]) | bit(at[6]) | bit(at[7]);
            if (any != 0) {
                break;
            }
            from += 8;
        }
        while (from < text.size() && !contains(bytes[from])) {
            ++from;
        }
        return from;
    }

  private:
    std::array<bool, 256> set_{};
};

}  // namespace pralo
