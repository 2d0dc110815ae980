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

// Puts `value` in place `taken` of `list`, whose first `taken` places are in use. The first
// value fills every place, so that a set of fewer values than places repeats one of them and
// the places can all be compared without a count.
template <typename value_type, std::size_t places>
void put_in_place(value_type (&list)[places], std::size_t taken, const value_type& value) {
    if (taken >= places) {
        return;
    }
    for (std::size_t i = taken; i < (taken == 0 ? places : taken + 1); ++i) {
        list[i] = value;
    }
}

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

// One bit for each of the sixteen bytes of `line` from `at` on, which is inside the line,
// that `test` finds in the block it is given; the bits past the line's end are clear.
// `wanted` tells the same of one byte. Nothing past the line is read: its end is looked at
// as its last sixteen or two times eight bytes, overlapping bytes before `at`, and fewer
// than eight bytes go one by one. `test` is also given the lanes of the block whose next
// lane does not hold the byte that follows them in the line: the last. (Of two halves, the
// low half's last byte stands in the high half too, before its next byte, unless it ends
// the line.)
template <typename block_test, typename byte_test>
[[gnu::always_inline]] inline unsigned bits_from(std::string_view line, std::size_t at,
                                                 block_test test, byte_test wanted) {
    const char* bytes = line.data();
    const std::size_t size = line.size();
    constexpr unsigned last_lane = 0x8000u;
    if (at + 16 <= size) {
        return test(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at)), last_lane);
    }
    if (size >= 16) {
        std::size_t last = size - 16;
        return test(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + last)), last_lane) >>
               (at - last);
    }
    if (size >= 8) {
        __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes));
        __m128i high = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes + size - 8));
        unsigned both = test(_mm_unpacklo_epi64(low, high), last_lane);
        return ((both & 0xffu) | ((both >> 8) << (size - 8))) >> at;
    }
    unsigned found = 0;
    for (std::size_t i = at; i < size; ++i) {
        found |= (wanted(bytes[i]) ? 1u : 0u) << (i - at);
    }
    return found;
}

// The same for the bytes that `blocks` holds.
template <std::size_t count, typename byte_test>
[[gnu::always_inline]] inline unsigned hits_from(std::string_view line, std::size_t at,
                                                 const byte_blocks<count>& blocks,
                                                 byte_test wanted) {
    return bits_from(
        line, at, [&blocks](__m128i block, unsigned) { return blocks.hits(block); }, wanted);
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

// The same in a line that may be read past its end by fifteen bytes or more: each block is
// loaded whole, and what stands past the end is no part of the line. Most lines are shorter
// than two blocks, whose last bytes would otherwise be looked at apart.
template <std::size_t count>
[[gnu::always_inline]] inline std::size_t find_in_readable_blocks(
    std::string_view line, std::size_t at, const byte_blocks<count>& blocks) {
    const char* bytes = line.data();
    for (; at < line.size(); at += 16) {
        unsigned hits = blocks.hits(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at)));
        if (hits != 0) {
            std::size_t found = at + static_cast<std::size_t>(__builtin_ctz(hits));
            return found < line.size() ? found : line.size();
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

// The same in a line that may be read past its end by fifteen bytes or more.
[[gnu::always_inline]] inline std::size_t find_either_readable(std::string_view line,
                                                               std::size_t at, char a, char b) {
#if defined(__SSE2__)
    if (a == b) {
        return find_in_readable_blocks(line, at, byte_blocks<1>{{_mm_set1_epi8(a)}});
    }
    return find_in_readable_blocks(line, at, byte_blocks<2>{{_mm_set1_epi8(a), _mm_set1_epi8(b)}});
#else
    return find_either(line, at, a, b);
#endif
}

}  // namespace pralo
