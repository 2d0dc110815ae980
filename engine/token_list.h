// A list of tokens that lines are compared with, letters in either case, with the bytes
// the tokens begin and end with: most words and line ends are ruled out by one look-up, and
// the rest are compared with the few tokens that begin or end with their byte only.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/first_bytes.h"
#include "rules/scan.h"

namespace pralo {

// Letters, digits and the underscore; looked up, as a word's bytes are tested one by one.
inline constexpr std::array<bool, 256> word_bytes = [] {
    std::array<bool, 256> bytes{};
    for (int c = 0; c < 256; ++c) {
        bytes[c] =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    }
    return bytes;
}();

inline bool is_word_byte(char c) {
    return word_bytes[static_cast<unsigned char>(c)];
}

class token_list {
  public:
    explicit token_list(const std::vector<std::string>& tokens) : tokens_(tokens) {
        for (const std::string& token : tokens) {
            upper_.push_back(upper_copy(token));
            firsts_.add_either_case(token);
            if (!token.empty()) {
                lasts_.add_either_case(std::string_view(token).substr(token.size() - 1));
            }
            // A token of one byte that is no word byte ends every text that ends with it.
            if (token.size() == 1 && !is_word_byte(token[0])) {
                sure_ends_.add(token);
            }
        }
        index_by(starting_, [](std::string_view token) { return token.front(); });
        index_by(ending_, [](std::string_view token) { return token.back(); });
    }
    const std::vector<std::string>& tokens() const { return tokens_; }
    // The tokens with a to z in upper case, in the same order: a text is compared with them
    // folding its own letters only.
    const std::vector<std::string>& upper_tokens() const { return upper_; }
    bool may_begin(std::string_view text) const {
        return !text.empty() && firsts_.contains(text.front());
    }
    bool may_end(std::string_view text) const {
        return !text.empty() && lasts_.contains(text.back());
    }
    // Some token of one byte, no word byte, is `c`.
    bool ends_surely(char c) const { return sure_ends_.contains(c); }
    // The tokens whose first byte is `c` in either case, as indices into tokens().
    const std::uint32_t* begin_starting(char c) const { return starting_.begin(c); }
    const std::uint32_t* end_starting(char c) const { return starting_.end(c); }
    // The tokens whose last byte is `c` in either case.
    const std::uint32_t* begin_ending(char c) const { return ending_.begin(c); }
    const std::uint32_t* end_ending(char c) const { return ending_.end(c); }

  private:
    // For each byte, the tokens that have it at one place, one run of indices per byte.
    struct byte_index {
        std::array<std::uint32_t, 257> starts{};
        std::vector<std::uint32_t> indices;
        const std::uint32_t* begin(char c) const {
            return indices.data() + starts[static_cast<unsigned char>(c)];
        }
        const std::uint32_t* end(char c) const {
            return indices.data() + starts[static_cast<unsigned char>(c) + 1u];
        }
    };

    // Counted first and then filled, so that the index takes one allocation per list.
    template <typename byte_of>
    void index_by(byte_index& index, byte_of byte) const {
        auto each_case = [&](auto visit) {
            for (std::size_t i = 0; i < tokens_.size(); ++i) {
                if (tokens_[i].empty()) {
                    continue;
                }
                char c = byte(tokens_[i]);
                auto index_of = static_cast<std::uint32_t>(i);
                visit(upper_char(c), index_of);
                if (lower_char(c) != upper_char(c)) {
                    visit(lower_char(c), index_of);
                }
            }
        };
        std::array<std::uint32_t, 257>& starts = index.starts;
        each_case([&](char c, std::uint32_t) { ++starts[static_cast<unsigned char>(c) + 1u]; });
        for (std::size_t c = 1; c < starts.size(); ++c) {
            starts[c] += starts[c - 1];
        }
        index.indices.resize(starts[256]);
        // Each byte's run is filled from its start on, in the order of the tokens.
        std::array<std::uint32_t, 256> next{};
        std::copy(starts.begin(), starts.end() - 1, next.begin());
        each_case([&](char c, std::uint32_t index_of) {
            index.indices[next[static_cast<unsigned char>(c)]++] = index_of;
        });
    }

    const std::vector<std::string>& tokens_;
    std::vector<std::string> upper_;
    first_bytes firsts_;
    first_bytes lasts_;
    first_bytes sure_ends_;
    byte_index starting_;
    byte_index ending_;
};

}  // namespace pralo
