// A list of short texts looked up by their bytes: which of them is a token, and which of
// them begin at a place of a line, at a cost that does not grow with the list.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <utility>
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
        by_byte_.resize(256);
        texts_of_byte& texts = by_byte_[static_cast<unsigned char>(text[0])];
        texts.texts.emplace_back(text, place);
        note_length(texts.lengths, text.size());
        note_length(all_lengths_, text.size());
    }

    bool empty() const { return places_.empty(); }
    const first_bytes& starts() const { return starts_; }
    const std::vector<std::size_t>& lengths() const { return all_lengths_; }

    // The place of `text`, or none.
    std::size_t find(std::string_view text) const {
        if (text.empty() || by_byte_.empty()) {
            return none;
        }
        const texts_of_byte& texts = by_byte_[static_cast<unsigned char>(text[0])];
        if (texts.texts.size() > few) {
            auto found = places_.find(text);
            return found == places_.end() ? none : found->second;
        }
        for (const auto& [known, place] : texts.texts) {
            if (known == text) {
                return place;
            }
        }
        return none;
    }

    // Calls `visit(place, length)` for each text that begins at `at` of `line`.
    template <typename visitor>
    void each_at(std::string_view line, std::size_t at, visitor&& visit) const {
        if (by_byte_.empty()) {
            return;
        }
        const texts_of_byte& texts = by_byte_[static_cast<unsigned char>(line[at])];
        std::string_view rest = line.substr(at);
        if (texts.texts.size() <= few) {
            for (const auto& [known, place] : texts.texts) {
                if (rest.starts_with(known)) {
                    visit(place, known.size());
                }
            }
            return;
        }
        for (std::size_t length : texts.lengths) {
            if (length <= rest.size()) {
                auto found = places_.find(rest.substr(0, length));
                if (found != places_.end()) {
                    visit(found->second, length);
                }
            }
        }
    }

  private:
    // Up to this many texts of one first byte are compared one by one, more are hashed.
    static constexpr std::size_t few = 8;

    struct texts_of_byte {
        std::vector<std::pair<std::string_view, std::size_t>> texts;
        std::vector<std::size_t> lengths;
    };

    static void note_length(std::vector<std::size_t>& lengths, std::size_t length) {
        if (std::find(lengths.begin(), lengths.end(), length) == lengths.end()) {
            lengths.push_back(length);
        }
    }

    std::unordered_map<std::string_view, std::size_t> places_;
    first_bytes starts_;
    std::vector<texts_of_byte> by_byte_;
    std::vector<std::size_t> all_lengths_;
};

}  // namespace pralo
