// Keyword lookup for the keyword pass: a quick test that rules most tokens out by the lengths
// of the keywords of their exact first byte, then the first equal entry in table order.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "rules/format_rules.h"

namespace pralo {

class keyword_filter {
  public:
    explicit keyword_filter(const format_rules& rules) : table_(rules.keyword_table) {
        for (const auto& bucket : table_) {
            for (const keyword_entry& entry : bucket) {
                empty_ = false;
                if (!entry.text.empty()) {
                    lengths_[static_cast<unsigned char>(entry.text[0])] |= bit(entry.text.size());
                }
                // The first of equal entries decides, as in a search in table order.
                if (bucket.size() > few_keywords) {
                    index_.try_emplace(entry.text, &entry);
                }
            }
        }
    }

    bool empty() const { return empty_; }

    // False only for a token that equals no keyword.
    bool may_match(std::string_view token) const {
        return (lengths_[static_cast<unsigned char>(token[0])] & bit(token.size())) != 0;
    }

    // The first keyword entry equal to `token`, letter case included; null when none.
    const keyword_entry* find(std::string_view token) const {
        if (!may_match(token)) {
            return nullptr;
        }
        int bucket = keyword_bucket(token);
        if (bucket < 0) {
            return nullptr;
        }
        const auto& entries = table_[static_cast<std::size_t>(bucket)];
        if (entries.size() > few_keywords) {
            auto found = index_.find(token);
            return found == index_.end() ? nullptr : found->second;
        }
        // The lengths first, and the bytes by memcmp, which the compiler keeps inline.
        for (const keyword_entry& entry : entries) {
            if (entry.text.size() == token.size() &&
                std::char_traits<char>::compare(entry.text.data(), token.data(), token.size()) ==
                    0) {
                return &entry;
            }
        }
        return nullptr;
    }

  private:
    // Buckets up to this size are searched in turn, which is quicker than hashing the token.
    static constexpr std::size_t few_keywords = 16;

    // Lengths that differ by a multiple of 64 share a bit, which only lets a token through
    // to the full comparison.
    static std::uint64_t bit(std::size_t length) { return std::uint64_t{1} << (length % 64); }

    const decltype(format_rules::keyword_table)& table_;
    std::array<std::uint64_t, 256> lengths_{};
    std::unordered_map<std::string_view, const keyword_entry*> index_;
    bool empty_ = true;
};

}  // namespace pralo
