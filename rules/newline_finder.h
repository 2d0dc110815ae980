// Line ends found 64 bytes at a time, in the order of the text: most lines are short, and
// a search call for each would cost more in the call than in the search.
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

    // The search begins at the first byte of `text`, which may have changed.
    void start(const char* text) {
        block_end_ = text;
        bits_ = 0;
    }

    // Where the first '\n' after the one found last stands (from the text's start on, for
    // the first), or `end`, again at each call, once none is left before `end`. The bytes
    // from `end` to end + overread must be readable and hold no '\n', so that a block that
    // reaches past the end finds none there without being cut.
    const char* next(const char* end) {
        // The line ends of the block searched last that are not taken yet.
        while (bits_ == 0) {
            if (block_end_ >= end) {
                return end;
            }
            bits_ = block_bits(block_end_);
            block_end_ += overread;
        }
        const char* found = block_end_ - overread + static_cast<unsigned>(__builtin_ctzll(bits_));
        bits_ &= bits_ - 1;
        return found;
    }

  private:
    // A bit for each '\n' of the 64 bytes from `at`.
    static std::uint64_t block_bits(const char* at) {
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
        return bits;
    }

    const char* block_end_ = nullptr;
    std::uint64_t bits_ = 0;
};

}  // namespace pralo
