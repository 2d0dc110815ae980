// A quick test that rules most tokens out as keywords before the bucket is searched: the
// lengths of the keywords, by their exact first byte.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "rules/format_rules.h"

namespace pralo {

class keyword_filter {
  public:
    explicit keyword_filter(const format_rules& rules) {
        for (const auto& bucket : rules.keyword_table) {
            for (const keyword_entry& entry : bucket) {
                empty_ = false;
                if (!entry.text.empty()) {
                    lengths_[static_cast<unsigned char>(entry.text[0])] |= bit(entry.text.size());
                }
            }
        }
    }

    bool empty() const { return empty_; }

    // False only for a token that equals no keyword.
    bool may_match(std::string_view token) const {
        return (lengths_[static_cast<unsigned char>(token[0])] & bit(token.size())) != 0;
    }

  private:
    // Lengths of 63 and more share the top bit.
    static std::uint64_t bit(std::size_t length) {
        return std::uint64_t{1} << (length < 63 ? length : 63);
    }

    std::array<std::uint64_t, 256> lengths_{};
    bool empty_ = true;
};

}  // namespace pralo
