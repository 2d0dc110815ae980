// The searches of the region reading: the first byte of a line, from a point on, that is one
// of a few bytes. Sixteen bytes are looked at a time where the processor allows, as most
// bytes of code, literals and comments are none of those looked for.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pralo {

#if defined(__SSE2__)

// Sixteen copies of each of `count` bytes; a set of fewer bytes repeats one of them.
template <std::size_t count>
struct byte_blocks {
    __m128i wanted[count];  // NOLINT: a vector type keeps its alignment only in an array of its own

    // One bit for each of the sixteen bytes of `block` that is in the set.
    [[gnu::always_inline]] unsigned hits(__m128i block) const {
        __m128i found = _mm_cmpeq_epi8(block, wanted[0]);
        for (std::size_t i = 1; i < count; ++i) {
            found = _mm_or_si128(found, _mm_cmpeq_epi8(block, wanted[i]));
        }
        return static_cast<unsigned>(_mm_movemask_epi8(found));
    }
};

// Where the first byte from `at` on that `blocks` holds stands in `line`, or the line's end.
// `wanted` tells the same of one byte. What is left after the last whole block is looked at
// as eight bytes beside the line's last eight, or as the line's last sixteen, overlapping
// bytes already looked at, so that nothing past the line is read; fewer than eight bytes go
// one by one.
template <std::size_t count, typename byte_test>
[[gnu::always_inline]] inline std::size_t find_in_blocks(std::string_view line, std::size_t at,
                                                         const byte_blocks<count>& blocks,
                                                         byte_test wanted) {
    const char* bytes = line.data();
    const std::size_t size = line.size();
    for (; at + 16 <= size; at += 16) {
        unsigned hits = blocks.hits(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at)));
        if (hits != 0) {
            return at + static_cast<std::size_t>(__builtin_ctz(hits));
        }
    }
    if (at + 8 <= size) {
        __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes + at));
        __m128i high = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes + size - 8));
        unsigned hits = blocks.hits(_mm_unpacklo_epi64(low, high));
        if ((hits & 0xffu) != 0) {
            return at + static_cast<std::size_t>(__builtin_ctz(hits));
        }
        hits >>= 8;
        return hits != 0 ? size - 8 + static_cast<std::size_t>(__builtin_ctz(hits)) : size;
    }
    if (at < size && size >= 16) {
        std::size_t last = size - 16;
        unsigned hits =
            blocks.hits(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + last))) &
            ~((1u << (at - last)) - 1u);
        return hits != 0 ? last + static_cast<std::size_t>(__builtin_ctz(hits)) : size;
    }
    while (at < size && !wanted(bytes[at])) {
        ++at;
    }
    return at;
}

#endif

// Where the first `a` or `b` from `at` on stands in `line`, or the line's end.
[[gnu::always_inline]] inline std::size_t find_either(std::string_view line, std::size_t at, char a,
                                                      char b) {
#if defined(__SSE2__)
    auto wanted = [a, b](char c) { return c == a || c == b; };
    if (a == b) {
        return find_in_blocks(line, at, byte_blocks<1>{{_mm_set1_epi8(a)}}, wanted);
    }
    return find_in_blocks(line, at, byte_blocks<2>{{_mm_set1_epi8(a), _mm_set1_epi8(b)}}, wanted);
#else
    while (at < line.size() && line[at] != a && line[at] != b) {
        ++at;
    }
    return at;
#endif
}

}  // namespace pralo
