// A set of bytes: those that some text of a list begins with.
#pragma once

#include <array>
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

  private:
    std::array<bool, 256> set_{};
};

}  // namespace pralo
