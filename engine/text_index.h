// A list of short texts looked up by their bytes: which of them is a token, and which of
// them begin at a place of a line, at a cost that does not grow with the list.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/first_bytes.h"

namespace pralo {

class text_index {
  public:
    static constexpr std::size_t none = static_cast<std::size_t>(-1);

    // Each text stands for the first place of the list that holds it.
    void add(std::string_view text, std::size_t place) {
        if (text.empty() || !places_.emplace(text, place).second) {
            return;
        }
        starts_.add(text);
        // Kept apart from the owner, which stays small when the list is empty.
        lengths_.resize(256);
        note_length(lengths_[static_cast<unsigned char>(text[0])], text.size());
        note_length(all_lengths_, text.size());
    }

    bool empty() const { return places_.empty(); }
    const first_bytes& starts() const { return starts_; }
    const std::vector<std::size_t>& lengths() const { return all_lengths_; }

    // The place of `text`, or none.
    std::size_t find(std::string_view text) const {
        auto found = places_.find(text);
        return found == places_.end() ? none : found->second;
    }

    // Calls `visit(place, length)` for each text that begins at `at` of `line`; the list is
    // not empty.
    template <typename visitor>
    void each_at(std::string_view line, std::size_t at, visitor&& visit) const {
        for (std::size_t length : lengths_[static_cast<unsigned char>(line[at])]) {
            if (length <= line.size() - at) {
                std::size_t place = find(line.substr(at, length));
                if (place != none) {
                    visit(place, length);
                }
            }
        }
    }

  private:
    static void note_length(std::vector<std::size_t>& lengths, std::size_t length) {
        if (std::find(lengths.begin(), lengths.end(), length) == lengths.end()) {
            lengths.push_back(length);
        }
    }

    std::unordered_map<std::string_view, std::size_t> places_;
    first_bytes starts_;
    // The lengths of the texts by their first byte, and all of them.
    std::vector<std::vector<std::size_t>> lengths_;
    std::vector<std::size_t> all_lengths_;
};

}  // namespace pralo
