// The ordered delimiter table, with an index by first byte that keeps the first-match order.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pralo {

class delimiter_table {
  public:
    // Empties the table and puts the blank in slot 0.
    void reset();
    void add(std::string_view delimiter);

    // Length of the first entry, in table order, that `text` begins with; 0 when none does.
    int length_at(std::string_view text) const {
        if (text.empty()) {
            return 0;
        }
        const auto& candidates = by_first_byte_[static_cast<unsigned char>(text[0])];
        for (std::uint32_t index : candidates) {
            const std::string& entry = entries_[index];
            if (entry.size() == 1 || text.starts_with(entry)) {
                return static_cast<int>(entry.size());
            }
        }
        return 0;
    }

    const std::vector<std::string>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }

  private:
    std::vector<std::string> entries_;
    std::array<std::vector<std::uint32_t>, 256> by_first_byte_;
};

}  // namespace pralo
