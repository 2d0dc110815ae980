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
    // Where the first byte of the set stands in `text` from `from` on, or text.size().
    std::size_t find_in(std::string_view text, std::size_t from) const {
        // Eight bytes with one test, as most of a line holds no byte of the set.
        const char* bytes = text.data();
        while (from + 8 <= text.size()) {
            const char* at = bytes + from;
            if ((contains(at[0]) | contains(at[1]) | contains(at[2]) | contains(at[3]) |
                 contains(at[4]) | contains(at[5]) | contains(at[6]) | contains(at[7])) != 0) {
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
