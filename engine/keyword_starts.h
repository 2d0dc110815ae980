// The places of a line where a keyword may begin, for the keyword pass that looks only
// there. A keyword of one byte is looked for by that byte and a longer one by its first two,
// so that the many words that only begin with the first byte of a keyword are passed over.
#pragma once

#include <cstddef>
#include <string_view>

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
        }
        in_pairs_ = single_count_ <= places && pair_count_ <= places;
#endif
    }

#if defined(__SSE2__)
    // Whether hits() may be called.
    bool in_blocks() const {
        return firsts_.in_blocks();
    }
    // Bits for the sixteen bytes of `text` from `at` on, which is inside it, as hits_from()
    // gives them: a bit for each byte where a keyword may begin, and some more.
    unsigned hits(std::string_view text, std::size_t at) const {
        if (!in_pairs_) {
            return firsts_.hits(text, at);
        }
        return bits_from(
            text, at, [this](__m128i block, unsigned seams) { return block_hits(block, seams); },
            [this](char c) { return firsts_.contains(c); });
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
        if (count < places) {
            list[count] = {first, second, _mm_set1_epi8(first), _mm_set1_epi8(second)};
        }
        ++count;
    }

    // Where a lane's next lane does not hold the byte after it (`seams`), its first byte
    // alone decides.
    unsigned block_hits(__m128i block, unsigned seams) const {
        const __m128i next = _mm_srli_si128(block, 1);
        __m128i found = _mm_setzero_si128();
        for (std::size_t i = 0; i < single_count_; ++i) {
            found = _mm_or_si128(found, _mm_cmpeq_epi8(block, singles_[i].firsts));
        }
        __m128i firsts = _mm_setzero_si128();
        for (std::size_t i = 0; i < pair_count_; ++i) {
            __m128i first = _mm_cmpeq_epi8(block, pairs_[i].firsts);
            firsts = _mm_or_si128(firsts, first);
            found =
                _mm_or_si128(found, _mm_and_si128(first, _mm_cmpeq_epi8(next, pairs_[i].seconds)));
        }
        auto bits = static_cast<unsigned>(_mm_movemask_epi8(found));
        return bits | (static_cast<unsigned>(_mm_movemask_epi8(firsts)) & seams);
    }

    pair singles_[places] = {};  // NOLINT: vector members keep their alignment in an array
    pair pairs_[places] = {};    // NOLINT
    std::size_t single_count_ = 0;
    std::size_t pair_count_ = 0;
    bool in_pairs_ = true;  // the places hold every single and pair
#endif
    basic_byte_finder<places> firsts_;
};

}  // namespace pralo
