#include "rules/delimiter_table.h"

namespace pralo {

void delimiter_table::reset() {
    entries_.clear();
    for (auto& candidates : by_first_byte_) {
        candidates.clear();
    }
    add(" ");
}

void delimiter_table::add(std::string_view delimiter) {
    if (delimiter.empty()) {
        return;
    }
    auto index = static_cast<std::uint32_t>(entries_.size());
    entries_.emplace_back(delimiter);
    auto& candidates = by_first_byte_[static_cast<unsigned char>(delimiter[0])];
    // An entry behind a one-character entry of the same first byte can never match first.
    if (!candidates.empty() && entries_[candidates.back()].size() == 1) {
        return;
    }
    candidates.push_back(index);
}

}  // namespace pralo
