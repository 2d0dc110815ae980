// A set of bytes that lines are searched for, such as the first bytes of brackets. A set of
// up to four bytes is searched for sixteen bytes at a time where the processor allows.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/first_bytes.h"

namespace pralo {

class byte_finder {
  public:
    // Adds the first byte of `text`.
    void add(std::string_view text) {
        if (text.empty() || set_.contains(text[0])) {
            return;
        }
        set_.add(text);
        // Sixteen copies of each byte; the first fills the places that no byte takes.
        if (count_ < places) {
            auto from = blocks_.begin() + static_cast<std::ptrdiff_t>(count_ * 16);
            std::fill(from, count_ == 0 ? blocks_.end() : from + 16, text[0]);
        }
        ++count_;
    }
    bool empty() const { return count_ == 0; }
    bool contains(char c) const { return set_.contains(c); }
    // Where the first byte of the set stands in `text` from `from` on, or text.size().
    std::size_t find_in(std::string_view text, std::size_t from) const {
        return set_.find_in(text, from);
    }

#if defined(__SSE2__)
    // Whether hits() may be called: four bytes or fewer are compared at once.
    bool in_blocks() const {
        return count_ <= places;
    }
    // One bit for each byte of the set among the sixteen bytes of `text` from `at` on, which
    // is inside the text; the bits past the text's end are clear. Nothing past the text is
    // read: its end is looked at as its last sixteen or two times eight bytes, overlapping
    // bytes before `at`, and fewer than eight bytes go one by one.
    unsigned hits(std::string_view text, std::size_t at) const {
        const char* bytes = text.data();
        const std::size_t size = text.size();
        if (at + 16 <= size) {
            return hits_in(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at)));
        }
        if (size >= 16) {
            std::size_t last = size - 16;
            return hits_in(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + last))) >>
                   (at - last);
        }
        if (size >= 8) {
            __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes));
            __m128i high = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes + size - 8));
            unsigned both = hits_in(_mm_unpacklo_epi64(low, high));
            return ((both & 0xffu) | ((both >> 8) << (size - 8))) >> at;
        }
        unsigned found = 0;
        for (std::size_t i = at; i < size; ++i) {
            found |= set_.bit(bytes[i]) << (i - at);
        }
        return found;
    }
#endif

  private:
#if defined(__SSE2__)
    unsigned hits_in(__m128i block) const {
        const auto* wanted = reinterpret_cast<const __m128i*>(blocks_.data());
        __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, _mm_load_si128(wanted)),
                                      _mm_cmpeq_epi8(block, _mm_load_si128(wanted + 1))),
                         _mm_or_si128(_mm_cmpeq_epi8(block, _mm_load_si128(wanted + 2)),
                                      _mm_cmpeq_epi8(block, _mm_load_si128(wanted + 3))));
        return static_cast<unsigned>(_mm_movemask_epi8(hits));
    }
#endif

    first_bytes set_;
    static constexpr std::size_t places = 4;
    alignas(16) std::array<char, places * 16> blocks_{};
    std::size_t count_ = 0;  // distinct bytes in the set
};

}  // namespace pralo
