// The ordered delimiter table, with an index by first byte that keeps the first-match order.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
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
        if (candidates.size() > few_candidates) {
            return length_by_prefix(text);
        }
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
    // Up to this many entries of one first byte are tried in turn; past it, a walk along the
    // prefixes of the text keeps each match as cheap as the text is long, not as the table.
    static constexpr std::size_t few_candidates = 8;
    static constexpr std::uint32_t no_entry = UINT32_MAX;

    struct prefix_node {
        std::uint32_t entry = no_entry;  // the first entry that ends here
    };
    int length_by_prefix(std::string_view text) const;
    void add_prefixes(std::string_view delimiter, std::uint32_t index);
    static std::uint64_t edge(std::uint32_t node, char c) {
        return (std::uint64_t{node} << 8) | static_cast<unsigned char>(c);
    }

    std::vector<std::string> entries_;
    std::array<std::vector<std::uint32_t>, 256> by_first_byte_;
    // Every entry as a path from node 0, one edge per byte.
    std::vector<prefix_node> nodes_;
    std::unordered_map<std::uint64_t, std::uint32_t> edges_;
};

}  // namespace pralo
