// Line ends found 64 bytes at a time: most lines are short, and a search call for each
// would cost more in the call than in the search.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pralo {

class newline_finder {
  public:
    // Bytes that may be read past the end of the text: its buffer must hold them.
    static constexpr std::size_t overread = 64;

    // The text has changed: what was found in it no longer holds.
    void forget() { base_ = nothing; }

    // Where the first '\n' of bytes[from, end) stands, or end. The bytes from `end` to
    // end + overread must be readable; they are never taken for the text.
    std::size_t find(const char* bytes, std::size_t from, std::size_t end) {
        // One compare tells whether `from` lies in the block found last: before it, the
        // difference wraps round to a large number, and so it does from `nothing`.
        std::size_t offset = from - base_;
        if (offset < overread) {
            std::uint64_t left = bits_ >> offset;
            if (left != 0) {
                return from + static_cast<std::size_t>(__builtin_ctzll(left));
            }
            from = base_ + overread;
        }
        for (; from < end; from += overread) {
            base_ = from;
            bits_ = block_bits(bytes + from, end - from);
            if (bits_ != 0) {
                return from + static_cast<std::size_t>(__builtin_ctzll(bits_));
            }
        }
        return end;
    }

  private:
    // Farther than a block from every place in a buffer.
    static constexpr std::size_t nothing = static_cast<std::size_t>(-1) / 2;

    // A bit for each '\n' of the 64 bytes from `at`, of which `valid` belong to the text.
    static std::uint64_t block_bits(const char* at, std::size_t valid) {
        std::uint64_t bits = 0;
#if defined(__SSE2__)
        const __m128i newline = _mm_set1_epi8('\n');
        for (int i = 0; i < 4; ++i) {
            __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * i));
            auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, newline)));
            bits |= static_cast<std::uint64_t>(found) << (16 * i);
        }
#else
        for (std::size_t i = 0; i < overread; ++i) {
            bits |= static_cast<std::uint64_t>(at[i] == '\n') << i;
        }
#endif
        if (valid < overread) {
            bits &= (std::uint64_t{1} << valid) - 1;
        }
        return bits;
    }

    std::size_t base_ = nothing;
    std::uint64_t bits_ = 0;
};

}  // namespace pralo
