// A set of bytes that lines are searched for, such as the first bytes of brackets. A set of
// up to `places` bytes is searched for sixteen bytes at a time where the processor allows.
#pragma once

#include <cstddef>
#include <string_view>

#include "engine/byte_blocks.h"
#include "engine/first_bytes.h"

namespace pralo {

template <std::size_t places>
class basic_byte_finder {
  public:
    // Adds the first byte of `text`.
    void add(std::string_view text) {
        if (text.empty() || set_.contains(text[0])) {
            return;
        }
        set_.add(text);
#if defined(__SSE2__)
        put_in_place(blocks_.wanted, count_, _mm_set1_epi8(text[0]));
#endif
        ++count_;
        compares_ = count_ > places ? 0 : count_ <= 2 ? 2 : count_ <= 4 ? 4 : places;
    }
    bool empty() const {
        return count_ == 0;
    }
    bool contains(char c) const {
        return set_.contains(c);
    }
    // Where the first byte of the set stands in `text` from `from` on, or text.size(),
    // looked for eight bytes at a time.
    std::size_t find_in(std::string_view text, std::size_t from) const {
        return set_.find_in(text, from);
    }
    // The same sixteen bytes at a time where the processor allows, with as few compares as
    // hold the set: two, four or `places`.
    std::size_t find(std::string_view text, std::size_t from) const {
#if defined(__SSE2__)
        auto wanted = [this](char c) { return set_.contains(c); };
        if constexpr (places > 2) {
            if (compares_ == 2) {
                return find_in_blocks(text, from, first_blocks<2>(), wanted);
            }
        }
        if constexpr (places > 4) {
            if (compares_ == 4) {
                return find_in_blocks(text, from, first_blocks<4>(), wanted);
            }
        }
        if (compares_ == places) {
            return find_in_blocks(text, from, blocks_, wanted);
        }
#endif
        return set_.find_in(text, from);
    }

    // The same in a text that may be read past its end by fifteen bytes or more.
    std::size_t find_readable(std::string_view text, std::size_t from) const {
#if defined(__SSE2__)
        if constexpr (places > 2) {
            if (compares_ == 2) {
                return find_in_readable_blocks(text, from, first_blocks<2>());
            }
        }
        if constexpr (places > 4) {
            if (compares_ == 4) {
                return find_in_readable_blocks(text, from, first_blocks<4>());
            }
        }
        if (compares_ == places) {
            return find_in_readable_blocks(text, from, blocks_);
        }
#endif
        return set_.find_in(text, from);
    }

    // The places compared at once: two, four or `places`; 0 where the set is searched a byte
    // at a time.
    std::size_t compares() const {
        return compares_;
    }

#if defined(__SSE2__)
    // The first `count` places, which hold the whole set where compares() is `count`.
    template <std::size_t count>
    byte_blocks<count> blocks() const {
        return first_blocks<count>();
    }
    // Whether hits() may be called: `places` bytes or fewer are compared at once.
    bool in_blocks() const {
        return count_ <= places;
    }
    // One bit for each byte of the set among the sixteen bytes of `text` from `at` on, which
    // is inside the text; the bits past the text's end are clear.
    [[gnu::always_inline]] unsigned hits(std::string_view text, std::size_t at) const {
        return hits_from(text, at, blocks_, [this](char c) { return set_.contains(c); });
    }
#endif

  private:
#if defined(__SSE2__)
    // The first `count` places, which hold the whole set when it has no more bytes.
    template <std::size_t count>
    byte_blocks<count> first_blocks() const {
        byte_blocks<count> blocks;
        for (std::size_t i = 0; i < count; ++i) {
            blocks.wanted[i] = blocks_.wanted[i];
        }
        return blocks;
    }
#endif

    first_bytes set_;
#if defined(__SSE2__)
    byte_blocks<places> blocks_{};
#endif
    std::size_t count_ = 0;  // distinct bytes in the set
    // The places compared at once: two, four or `places`; none for an empty set or one of
    // more bytes than `places`, which is searched a byte at a time.
    std::size_t compares_ = 0;
};

// Four places: the bracket search looks for a few bytes.
using byte_finder = basic_byte_finder<4>;

}  // namespace pralo
