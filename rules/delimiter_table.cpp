#include "rules/delimiter_table.h"

namespace pralo {

void delimiter_table::reset() {
    entries_.clear();
    for (auto& candidates : by_first_byte_) {
        candidates.clear();
    }
    nodes_.assign(1, prefix_node{});
    edges_.clear();
    add(" ");
}

void delimiter_table::add(std::string_view delimiter) {
    if (delimiter.empty()) {
        return;
    }
    auto index = static_cast<std::uint32_t>(entries_.size());
    entries_.emplace_back(delimiter);
    add_prefixes(delimiter, index);
    auto& candidates = by_first_byte_[static_cast<unsigned char>(delimiter[0])];
    // An entry behind a one-character entry of the same first byte can never match first.
    if (!candidates.empty() && entries_[candidates.back()].size() == 1) {
        return;
    }
    candidates.push_back(index);
}

void delimiter_table::add_prefixes(std::string_view delimiter, std::uint32_t index) {
    if (nodes_.empty()) {
        nodes_.emplace_back();
    }
    std::uint32_t node = 0;
    for (char c : delimiter) {
        auto [place, added] =
            edges_.try_emplace(edge(node, c), static_cast<std::uint32_t>(nodes_.size()));
        if (added) {
            nodes_.emplace_back();
        }
        node = place->second;
    }
    // An earlier equal entry keeps its place.
    if (nodes_[node].entry == no_entry) {
        nodes_[node].entry = index;
    }
}

// Of all the entries that the text begins with, the one that comes first in the table.
int delimiter_table::length_by_prefix(std::string_view text) const {
    std::uint32_t first = no_entry;
    int length = 0;
    std::uint32_t node = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        auto next = edges_.find(edge(node, text[at]));
        if (next == edges_.end()) {
            break;
        }
        node = next->second;
        if (nodes_[node].entry < first) {
            first = nodes_[node].entry;
            length = static_cast<int>(at + 1);
        }
    }
    return length;
}

}  // namespace pralo
