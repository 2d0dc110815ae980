// Searches of a line for a few bytes, such as those that may open a region or a bracket.
// Sixteen bytes are looked at a time where the processor allows, as most bytes of code,
// literals and comments are none of those looked for.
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

// One bit for each byte that `blocks` holds among the sixteen bytes of `line` from `at` on,
// which is inside the line; the bits past the line's end are clear. `wanted` tells the same
// of one byte. Nothing past the line is read: its end is looked at as its last sixteen or
// two times eight bytes, overlapping bytes before `at`, and fewer than eight bytes go one by
// one.
template <std::size_t count, typename byte_test>
[[gnu::always_inline]] inline unsigned hits_from(std::string_view line, std::size_t at,
                                                 const byte_blocks<count>& blocks,
                                                 byte_test wanted) {
    const char* bytes = line.data();
    const std::size_t size = line.size();
    if (at + 16 <= size) {
        return blocks.hits(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at)));
    }
    if (size >= 16) {
        std::size_t last = size - 16;
        return blocks.hits(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + last))) >>
               (at - last);
    }
    if (size >= 8) {
        __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes));
        __m128i high = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes + size - 8));
        unsigned both = blocks.hits(_mm_unpacklo_epi64(low, high));
        return ((both & 0xffu) | ((both >> 8) << (size - 8))) >> at;
    }
    unsigned found = 0;
    for (std::size_t i = at; i < size; ++i) {
        found |= (wanted(bytes[i]) ? 1u : 0u) << (i - at);
    }
    return found;
}

// Where the first byte from `at` on that `blocks` holds stands in `line`, or the line's end.
template <std::size_t count, typename byte_test>
[[gnu::always_inline]] inline std::size_t find_in_blocks(std::string_view line, std::size_t at,
                                                         const byte_blocks<count>& blocks,
                                                         byte_test wanted) {
    const char* bytes = line.data();
    for (; at + 16 <= line.size(); at += 16) {
        unsigned hits = blocks.hits(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at)));
        if (hits != 0) {
            return at + static_cast<std::size_t>(__builtin_ctz(hits));
        }
    }
    if (at < line.size()) {
        unsigned hits = hits_from(line, at, blocks, wanted);
        if (hits != 0) {
            return at + static_cast<std::size_t>(__builtin_ctz(hits));
        }
    }
    return line.size();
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
