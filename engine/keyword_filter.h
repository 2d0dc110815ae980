// Keyword lookup for the keyword pass: most tokens are ruled out by one look-up, the lengths
// of the keywords of their exact first byte; the others are compared with the few keywords
// of that first byte and length, in table order.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/keyword_starts.h"
#include "rules/format_rules.h"
#include "rules/scan.h"

namespace pralo {

// A keyword found, with what the pass needs of it that its text alone decides.
struct keyword_hit {
    const keyword_entry* entry = nullptr;
    // The first block entry equal to the keyword, letter case aside; -1 when none.
    int block = -1;
    // Whether its actions, on the line's first token or another, may split or join a line;
    // those of most keywords only mark the line and the indentation.
    bool breaks = false;
};

class keyword_filter {
  public:
    explicit keyword_filter(const format_rules& rules) {
        for (std::size_t bucket = 0; bucket < rules.keyword_table.size(); ++bucket) {
            for (const keyword_entry& entry : rules.keyword_table[bucket]) {
                empty_ = false;
                // A token is only looked for in the bucket of its first byte.
                if (keyword_bucket(entry.text) == static_cast<int>(bucket)) {
                    hits_.push_back(
                        {&entry, first_block(rules.block_list, entry.text), may_break(entry)});
                }
            }
        }
        // Stable, so that equal keywords stay in table order and the first decides.
        std::stable_sort(hits_.begin(), hits_.end(),
                         [](const keyword_hit& a, const keyword_hit& b) {
                             return sort_key(a.entry->text) < sort_key(b.entry->text);
                         });
        for (std::size_t i = 0; i < hits_.size(); ++i) {
            const std::string& text = hits_[i].entry->text;
            auto first = static_cast<unsigned char>(text[0]);
            lengths_[first] |= bit(text.size());
            starts_.add(text);
            ends_[first] = static_cast<std::uint32_t>(i + 1);
            if (text.size() == 1 && singles_[first] == nullptr) {
                singles_[first] = &hits_[i];
            }
        }
        // A first byte without keywords has an empty range at the end of the one before.
        for (std::size_t c = 1; c < ends_.size(); ++c) {
            ends_[c] = std::max(ends_[c], ends_[c - 1]);
        }
        index_many();
    }

    // A copy points into its own hits_, as the index and the single keywords do.
    keyword_filter(const keyword_filter& other)
        : starts_(other.starts_),
          lengths_(other.lengths_),
          ends_(other.ends_),
          hits_(other.hits_),
          empty_(other.empty_) {
        for (std::size_t c = 0; c < singles_.size(); ++c) {
            if (other.singles_[c] != nullptr) {
                singles_[c] = hits_.data() + (other.singles_[c] - other.hits_.data());
            }
        }
        index_many();
    }
    keyword_filter& operator=(const keyword_filter&) = delete;

    bool empty() const { return empty_; }

    // The first keyword entry equal to `token`, letter case included, and its block entry;
    // null when none. Kept inline: it runs once a token.
    [[gnu::always_inline]] const keyword_hit* find_hit(std::string_view token) const {
        auto first = static_cast<unsigned char>(token[0]);
        if ((lengths_[first] & bit(token.size())) == 0) {
            return nullptr;
        }
        // Most keywords met are braces and brackets, a byte long.
        if (token.size() == 1) {
            return singles_[first];
        }
        return find_among(token, first);
    }

    // find_hit() of the token that is `c` alone.
    const keyword_hit* find_single(char c) const { return singles_[static_cast<unsigned char>(c)]; }

    // Whether a keyword begins with `c`.
    bool begins_keyword(char c) const { return lengths_[static_cast<unsigned char>(c)] != 0; }

    // Where a keyword may begin, for a pass that looks only there.
    const keyword_starts& starts() const { return starts_; }

    const keyword_entry* find(std::string_view token) const {
        const keyword_hit* hit = find_hit(token);
        return hit == nullptr ? nullptr : hit->entry;
    }

  private:
    // The keywords of the token's first byte, shortest first; hashed when there are many.
    const keyword_hit* find_among(std::string_view token, unsigned char first) const {
        if (hashed_[first]) [[unlikely]] {
            auto found = index_.find(token);
            return found == index_.end() ? nullptr : found->second;
        }
        std::uint32_t end = ends_[first];
        for (std::uint32_t i = first == 0 ? 0 : ends_[first - 1]; i < end; ++i) {
            const std::string& text = hits_[i].entry->text;
            if (text.size() < token.size()) {
                continue;
            }
            if (text.size() > token.size()) {
                return nullptr;
            }
            // The first bytes are equal. The others are compared in turn, which for a keyword
            // of a few bytes is quicker than a call of memcmp.
            if (same_after_first(text, token)) {
                return &hits_[i];
            }
        }
        return nullptr;
    }

    static bool same_after_first(std::string_view a, std::string_view b) {
        for (std::size_t i = 1; i < a.size(); ++i) {
            if (a[i] != b[i]) {
                return false;
            }
        }
        return true;
    }

    // A first byte with many keywords would make each look-up walk them all.
    void index_many() {
        for (std::size_t c = 0; c < ends_.size(); ++c) {
            std::uint32_t begin = c == 0 ? 0 : ends_[c - 1];
            if (ends_[c] - begin <= few_keywords) {
                continue;
            }
            hashed_[c] = true;
            for (std::uint32_t i = begin; i < ends_[c]; ++i) {
                // Equal keywords are in table order here, and the first decides.
                index_.try_emplace(hits_[i].entry->text, &hits_[i]);
            }
        }
    }

    // Up to this many keywords of one first byte are compared in turn, which is quicker than
    // hashing the token.
    static constexpr std::uint32_t few_keywords = 16;

    // Lengths that differ by a multiple of 64 share a bit, which only lets a token through
    // to the full comparison.
    static std::uint64_t bit(std::size_t length) { return std::uint64_t{1} << (length % 64); }
    static std::pair<unsigned char, std::size_t> sort_key(std::string_view text) {
        return {static_cast<unsigned char>(text[0]), text.size()};
    }
    static bool may_break(const keyword_entry& entry) {
        constexpr std::uint16_t breaks = action_cr | action_ca | action_cb;
        return ((entry.actions | entry.first_actions) & breaks) != 0;
    }
    static int first_block(const std::vector<block_entry>& blocks, std::string_view text) {
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            if (equal_folded(blocks[i].text, text)) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    keyword_starts starts_;
    std::array<std::uint64_t, 256> lengths_{};  // bit(size) of each keyword of a first byte
    // The keywords of first byte c are hits_[ends_[c - 1], ends_[c]).
    std::array<std::uint32_t, 256> ends_{};
    std::vector<keyword_hit> hits_;
    // The first keyword of each byte that is a keyword by itself, in the order of hits_.
    std::array<const keyword_hit*, 256> singles_{};
    std::array<bool, 256> hashed_{};
    std::unordered_map<std::string_view, const keyword_hit*> index_;
    bool empty_ = true;
};

}  // namespace pralo
