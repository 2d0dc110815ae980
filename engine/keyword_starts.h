// The places of a line where a keyword may begin, for the keyword pass that looks only
// there. A keyword of one byte is looked for by that byte and a longer one by its first two,
// so that the many words that only begin with the first byte of a keyword are passed over.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/byte_blocks.h"
#include "engine/byte_finder.h"

namespace pralo {

class keyword_starts {
  public:
    void add(std::string_view keyword) {
        if (keyword.empty()) {
            return;
        }
        firsts_.add(keyword);
#if defined(__SSE2__)
        if (keyword.size() == 1) {
            add_to(singles_, single_count_, keyword[0], keyword[0]);
        } else {
            add_to(pairs_, pair_count_, keyword[0], keyword[1]);
            share_first_byte();
        }
        choose_compares();
#endif
    }

#if defined(__SSE2__)
    // The compares of each block: a fixed number of singles and pairs, whose places past the
    // count repeat the first, or as many as were added, or of the first bytes alone. In the
    // shared kinds the first two pairs begin with the same byte, which is compared once.
    enum class compares : unsigned char {
        two_four,
        two_six,
        two_eight,
        shared_four,
        shared_six,
        counted,
        firsts
    };

    // Whether hits() may be called.
    bool in_blocks() const {
        return firsts_.in_blocks();
    }
    // Calls `use` with the compares hits() makes as a constant (a std::integral_constant), for
    // a pass made once for each kind of compares and chosen once.
    template <typename use_kind>
    decltype(auto) with_kind(use_kind&& use) const {
        switch (compares_) {
            case compares::two_four:
                return use(std::integral_constant<compares, compares::two_four>{});
            case compares::two_six:
                return use(std::integral_constant<compares, compares::two_six>{});
            case compares::two_eight:
                return use(std::integral_constant<compares, compares::two_eight>{});
            case compares::shared_four:
                return use(std::integral_constant<compares, compares::shared_four>{});
            case compares::shared_six:
                return use(std::integral_constant<compares, compares::shared_six>{});
            case compares::counted:
                return use(std::integral_constant<compares, compares::counted>{});
            case compares::firsts:
                break;
        }
        return use(std::integral_constant<compares, compares::firsts>{});
    }
    // Bits for the sixteen bytes of `text` from `at` on, which is inside it, as hits_from()
    // gives them: a bit for each byte where a keyword may begin, and some more.
    unsigned hits(std::string_view text, std::size_t at) const {
        return with_kind([&](auto kind) { return hits_of<decltype(kind)::value>(text, at); });
    }
    // hits() where its compares are `kind`.
    template <compares kind>
    [[gnu::always_inline]] unsigned hits_of(std::string_view text, std::size_t at) const {
        if constexpr (kind == compares::two_four) {
            return hits_in<false>(text, at, 2, 4);
        } else if constexpr (kind == compares::two_six) {
            return hits_in<false>(text, at, 2, 6);
        } else if constexpr (kind == compares::two_eight) {
            return hits_in<false>(text, at, 2, places);
        } else if constexpr (kind == compares::shared_four) {
            return hits_in<true>(text, at, 2, 4);
        } else if constexpr (kind == compares::shared_six) {
            return hits_in<true>(text, at, 2, 6);
        } else if constexpr (kind == compares::counted) {
            return hits_in<false>(text, at, single_count_, pair_count_);
        } else {
            return firsts_.hits(text, at);
        }
    }
#endif

  private:
    // Eight places take the keywords of most languages' block words and braces.
    static constexpr std::size_t places = 8;

#if defined(__SSE2__)
    struct pair {
        char first;
        char second;
        __m128i firsts;
        __m128i seconds;
    };

    // A pair noted once; past the places, only the count grows, which turns the pairs off.
    static void add_to(pair (&list)[places], std::size_t& count, char first, char second) {
        for (std::size_t i = 0; i < count && i < places; ++i) {
            if (list[i].first == first && list[i].second == second) {
                return;
            }
        }
        put_in_place(list, count, pair{first, second, _mm_set1_epi8(first), _mm_set1_epi8(second)});
        ++count;
    }

    // Two pairs of one first byte, where there are, go to the first two places. The places
    // past the count then repeat the new first.
    void share_first_byte() {
        std::size_t count = std::min(pair_count_, places);
        if (count < 2 || pairs_[0].first == pairs_[1].first) {
            return;
        }
        for (std::size_t i = 0; i < count; ++i) {
            for (std::size_t j = i + 1; j < count; ++j) {
                if (pairs_[i].first == pairs_[j].first) {
                    std::swap(pairs_[0], pairs_[i]);
                    std::swap(pairs_[1], pairs_[j]);
                    std::fill(pairs_ + count, pairs_ + places, pairs_[0]);
                    return;
                }
            }
        }
    }

    void choose_compares() {
        bool shared = pair_count_ >= 2 && pairs_[0].first == pairs_[1].first;
        if (single_count_ > places || pair_count_ > places) {
            compares_ = compares::firsts;
        } else if (single_count_ == 0 || single_count_ > 2) {
            compares_ = compares::counted;
        } else if (pair_count_ > 6) {
            compares_ = compares::two_eight;
        } else if (pair_count_ > 4) {
            compares_ = shared ? compares::shared_six : compares::two_six;
        } else {
            compares_ = shared ? compares::shared_four : compares::two_four;
        }
    }

    template <bool shared>
    [[gnu::always_inline]] unsigned hits_in(std::string_view text, std::size_t at,
                                            std::size_t singles, std::size_t pairs) const {
        const char* bytes = text.data();
        if (at + 16 < text.size()) {
            // The byte after the block is in the text: the next bytes are read as they stand.
            return block_hits<shared>(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at)),
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at + 1)), singles, pairs);
        }
        // The last lane is the text's last byte, where only a keyword of one byte may begin,
        // and no other lane's next byte is lost for good.
        return bits_from(
            text, at,
            [this, singles, pairs](__m128i block, unsigned) {
                return block_hits<shared>(block, _mm_srli_si128(block, 1), singles, pairs);
            },
            [this](char c) { return firsts_.contains(c); });
    }

    // `next` holds the byte after each lane of `block`. With `shared`, the first two pairs
    // begin with the same byte.
    template <bool shared>
    [[gnu::always_inline]] unsigned block_hits(__m128i block, __m128i next, std::size_t singles,
                                               std::size_t pairs) const {
        __m128i found = _mm_setzero_si128();
        for (std::size_t i = 0; i < singles; ++i) {
            found = _mm_or_si128(found, _mm_cmpeq_epi8(block, singles_[i].firsts));
        }
        std::size_t i = 0;
        if constexpr (shared) {
            __m128i seconds = _mm_or_si128(_mm_cmpeq_epi8(next, pairs_[0].seconds),
                                           _mm_cmpeq_epi8(next, pairs_[1].seconds));
            found = _mm_or_si128(found,
                                 _mm_and_si128(_mm_cmpeq_epi8(block, pairs_[0].firsts), seconds));
            i = 2;
        }
        for (; i < pairs; ++i) {
            found = _mm_or_si128(found, _mm_and_si128(_mm_cmpeq_epi8(block, pairs_[i].firsts),
                                                      _mm_cmpeq_epi8(next, pairs_[i].seconds)));
        }
        return static_cast<unsigned>(_mm_movemask_epi8(found));
    }

    pair singles_[places] = {};  // NOLINT: vector members keep their alignment in an array
    pair pairs_[places] = {};    // NOLINT
    std::size_t single_count_ = 0;
    std::size_t pair_count_ = 0;
    compares compares_ = compares::counted;
#endif
    basic_byte_finder<places> firsts_;
};

}  // namespace pralo
