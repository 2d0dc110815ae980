// What each byte can be at a scan position: white space, the start of a delimiter, or
// part of a word. Lets the token cut look up the delimiter table only where it must.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/byte_blocks.h"
#include "rules/delimiter_table.h"
#include "rules/scan.h"

namespace pralo {

class byte_classes {
  public:
    explicit byte_classes(const delimiter_table& table) : table_(table) {
        std::array<bool, 256> seen{};
        std::array<bool, 256> alone{};  // bytes that are a delimiter by themselves
        for (const std::string& entry : table.entries()) {
            auto first = static_cast<unsigned char>(entry[0]);
            alone[first] = alone[first] || entry.size() == 1;
            if (entry.size() > 1) {
                classes_[static_cast<unsigned char>(entry[1])] |= second_of_longer;
            }
            longest_ = std::max(longest_, entry.size());
            if (!seen[first]) {
                seen[first] = true;
                // The first entry of a byte decides: one character long, it always matches.
                classes_[first] |= entry.size() == 1 ? single_delimiter : longer_delimiter;
                cut_locally_ = cut_locally_ && entry.size() == 1;
            }
        }
        // Control bytes stay in the line as they are, and cut tokens as a blank does.
        for (int c = 0; c < 256; ++c) {
            auto byte = static_cast<unsigned char>(c);
            if (is_white_space(byte) || is_control_character(byte)) {
                classes_[c] |= white_space | single_delimiter;
            }
        }
        note_delimiter_blocks();
        for (int c = 0; c < 256; ++c) {
            if ((classes_[c] & longer_delimiter) != 0 && !alone[c]) {
                words_end_at_delimiters_ = false;
            }
        }
    }

    // Moves `start` past the white space there and gives the end of the token that begins
    // at it; leaves `start` at the end of the line or past it when no token is left.
    // Kept inline in each pass's token loop, where the call would cost as much as the cut.
    [[gnu::always_inline]] std::size_t token_end(std::string_view line, std::size_t& start) const {
        std::size_t end = delimiter_end(line, start);
        return end != 0 ? end : word_end(line, start + 1);
    }

    // Which bytes of a line may end a word, one bit for each byte of a line of up to 64
    // bytes: a cut then finds the end of a word with one search, not a walk that stops at a
    // byte no one can foresee.
    static constexpr std::size_t most_bits = 64;
    // False, and nothing read, when the line is longer than most_bits or the delimiters
    // begin with too many bytes to be looked for at once.
    bool read_bits(std::string_view line, std::uint64_t& ends) const {
#if defined(__SSE2__)
        if (line.size() > most_bits || delimiter_count_ > delimiter_places) {
            return false;
        }
        ends = 0;
        for (std::size_t at = 0; at < line.size(); at += 16) {
            ends |= std::uint64_t{bits_from(
                        line, at,
                        [this](__m128i block, unsigned) {
                            return white_block(block) | delimiters_.hits(block);
                        },
                        [this](char c) { return (class_of(c) & any_delimiter) != 0; })}
                    << at;
        }
        return true;
#else
        (void)line;
        (void)ends;
        return false;
#endif
    }
    // token_end() on a line that read_bits() read into `ends`.
    std::size_t token_end(std::string_view line, std::size_t& start, std::uint64_t ends) const {
        std::size_t end = delimiter_end(line, start);
        if (end != 0) {
            return end;
        }
        // Most words end at a blank or at a byte that is a delimiter alone.
        std::size_t at = next_end(line, start, ends);
        if (at >= line.size() || (class_of(line[at]) & single_delimiter) != 0) {
            return at;
        }
        return bits_word_end(line, at, ends);
    }

#if defined(__SSE2__)
    // Where the words of a line of up to most_bits bytes begin and where its tokens end, one
    // bit for each byte; `white` marks its white space.
    struct line_words {
        std::uint64_t starts;
        std::uint64_t ends;
        std::uint64_t white;
    };
    // Whether read_words() can tell the words of a short line: each byte that begins a
    // delimiter is one by itself, so that a word always ends at it.
    bool words_by_masks() const {
        return words_end_at_delimiters_ && delimiter_count_ <= delimiter_places &&
               longer_count_ <= longer_places;
    }
    // With words_by_masks(): false, and nothing read, when the line is longer than most_bits.
    [[gnu::always_inline]] bool read_words(std::string_view line, line_words& words) const {
        const std::size_t size = line.size();
        if (size > most_bits) {
            return false;
        }
        line_masks masks = masks_of(line);
        std::uint64_t ends = masks.white | masks.delimiters;
        if (masks.longer != 0) {
            ends |= inside_delimiters(line, masks.longer);
        }
        std::uint64_t size_bits =
            size == most_bits ? ~std::uint64_t{0} : (std::uint64_t{1} << size) - 1;
        words = {~ends & ((ends << 1) | 1) & size_bits, ends, masks.white};
        return true;
    }
    // The places of a window of most_bits bytes, read by read_words(), where a word that
    // begins there begins in the whole text too: no delimiter that begins before them and
    // that the window's end cuts short can reach past them.
    std::uint64_t sure_word_starts() const {
        std::size_t sure = most_bits + 2 > longest_ ? most_bits + 2 - longest_ : 0;
        return sure >= most_bits ? ~std::uint64_t{0} : (std::uint64_t{1} << sure) - 1;
    }
#endif
    // Whether `c` begins a delimiter.
    bool begins_delimiter(char c) const {
        return (class_of(c) & any_delimiter) != 0;
    }

    // Whether no delimiter is longer than one byte: then whether a token begins at a byte is
    // told by that byte and the one before, with no walk from the line's start.
    bool cut_locally() const {
        return cut_locally_;
    }
    // With cut_locally(): whether a token begins at `at`, which holds no white space.
    bool begins_token(std::string_view line, std::size_t at) const {
        return at == 0 || ((class_of(line[at - 1]) | class_of(line[at])) & single_delimiter) != 0;
    }
    bool is_white(char c) const {
        return (class_of(c) & white_space) != 0;
    }
    // With cut_locally(): whether `c` is white space or a delimiter; a token that begins at
    // such a byte is that byte alone.
    bool cuts_alone(char c) const {
        return (class_of(c) & single_delimiter) != 0;
    }
    // With cut_locally(): the end of the token that begins at `at`. word_end() would give
    // the same, testing each word's end for a longer delimiter that cannot be there.
    std::size_t end_of_token(std::string_view line, std::size_t at) const {
        if ((class_of(line[at]) & single_delimiter) != 0) {
            return at + 1;
        }
        std::size_t end = at + 1;
        while (end < line.size() && (class_of(line[end]) & single_delimiter) == 0) {
            ++end;
        }
        return end;
    }

    // The end of a word that goes on at `at`: the next position where a delimiter matches,
    // or the end of the line.
    std::size_t word_end(std::string_view line, std::size_t at) const {
        for (;;) {
            while (at < line.size() && (class_of(line[at]) & any_delimiter) == 0) {
                ++at;
            }
            if (at >= line.size() || (class_of(line[at]) & single_delimiter) != 0 ||
                table_.length_at(line.substr(at)) > 0) {
                return at;
            }
            ++at;
        }
    }

  private:
#if defined(__SSE2__)
    // A line's white space, the bytes that begin a delimiter and, of those, the ones that
    // may begin a longer one, as bits; the bits past the line's end are clear.
    struct line_masks {
        std::uint64_t white = 0;
        std::uint64_t delimiters = 0;
        std::uint64_t longer = 0;
    };
    // The three masks at once, from one load of each sixteen bytes of a line of up to
    // most_bits bytes. The end is looked at as its last sixteen or two times eight bytes, as
    // in bits_from(), and fewer than eight bytes as the low lanes of one block.
    [[gnu::always_inline]] line_masks masks_of(std::string_view line) const {
        const char* bytes = line.data();
        const std::size_t size = line.size();
        line_masks masks;
        auto add = [&masks, this](__m128i block, auto place) {
            masks.white |= place(white_block(block));
            masks.delimiters |= place(delimiters_.hits(block));
            if (longer_count_ != 0) {
                masks.longer |= place(longers_.hits(block));
            }
        };
        if (size >= 16) {
            std::size_t at = 0;
            for (; at + 16 <= size; at += 16) {
                add(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at)),
                    [at](unsigned bits) { return std::uint64_t{bits} << at; });
            }
            if (at < size) {
                std::size_t last = size - 16;
                add(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + last)),
                    [at, last](unsigned bits) { return std::uint64_t{bits >> (at - last)} << at; });
            }
        } else if (size >= 8) {
            __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes));
            __m128i high = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes + size - 8));
            add(_mm_unpacklo_epi64(low, high), [size](unsigned bits) {
                return std::uint64_t{(bits & 0xffu) | ((bits >> 8) << (size - 8))};
            });
        } else if (size != 0) {
            const unsigned in_line = (1u << size) - 1;
            add(_mm_cvtsi64_si128(static_cast<long long>(short_bytes(bytes, size))),
                [in_line](unsigned bits) { return std::uint64_t{bits & in_line}; });
        }
        return masks;
    }
    // The bytes of a text of one to seven bytes, the first lowest, from two loads that may
    // overlap: the bytes they both hold are the same.
    static std::uint64_t short_bytes(const char* bytes, std::size_t size) {
        if (size >= 4) {
            return overlapping_loads<std::uint32_t>(bytes, size);
        }
        if (size >= 2) {
            return overlapping_loads<std::uint16_t>(bytes, size);
        }
        return static_cast<unsigned char>(bytes[0]);
    }
    // The same of a text of one to two times the size of `half`.
    template <typename half>
    static std::uint64_t overlapping_loads(const char* bytes, std::size_t size) {
        half low = 0;
        half high = 0;
        std::memcpy(&low, bytes, sizeof(half));
        std::memcpy(&high, bytes + size - sizeof(half), sizeof(half));
        return low | (std::uint64_t{high} << (8 * (size - sizeof(half))));
    }
    // The bytes of `line` after the first of each delimiter longer than a byte that begins
    // at one of `firsts`, where one may: a word begins after them, not among them. A first
    // byte inside such a delimiter begins none.
    std::uint64_t inside_delimiters(std::string_view line, std::uint64_t firsts) const {
        std::uint64_t inside = 0;
        while (firsts != 0) {
            auto at = static_cast<std::size_t>(__builtin_ctzll(firsts));
            firsts &= firsts - 1;
            // Most such bytes stand alone: no longer delimiter goes on with the next byte.
            if (at + 1 >= line.size() || (class_of(line[at + 1]) & second_of_longer) == 0) {
                continue;
            }
            auto end = at + static_cast<std::size_t>(table_.length_at(line.substr(at)));
            std::uint64_t before_end =
                end == most_bits ? ~std::uint64_t{0} : (std::uint64_t{1} << end) - 1;
            std::uint64_t after_at = ~std::uint64_t{0} << at << 1;
            inside |= before_end & after_at;
            firsts &= ~before_end;
        }
        return inside;
    }
#endif
    // The first byte past `at` that may end a word of `line`, which read_bits() read into
    // `ends`, or the line's end.
    static std::size_t next_end(std::string_view line, std::size_t at, std::uint64_t ends) {
        std::uint64_t rest = (ends >> at) >> 1;  // at < most_bits
        return rest == 0 ? line.size() : at + 1 + static_cast<std::size_t>(__builtin_ctzll(rest));
    }
    // The end of a word that goes on at `at`, where a longer delimiter may begin but does not
    // have to; out of line, as few words end so.
    [[gnu::noinline]] std::size_t bits_word_end(std::string_view line, std::size_t at,
                                                std::uint64_t ends) const {
        while (at < line.size() && (class_of(line[at]) & single_delimiter) == 0 &&
               table_.length_at(line.substr(at)) == 0) {
            at = next_end(line, at, ends);
        }
        return at;
    }

    enum : std::uint8_t {
        white_space = 1,
        single_delimiter = 2,
        longer_delimiter = 4,
        any_delimiter = single_delimiter | longer_delimiter,
        second_of_longer = 8,  // the second byte of a delimiter longer than one
    };
    std::uint8_t class_of(char c) const {
        return classes_[static_cast<unsigned char>(c)];
    }

    // Moves `start` past the white space there and gives the end of the delimiter that
    // begins at it, or of nothing where no token is left; 0 where a word begins at it.
    [[gnu::always_inline]] std::size_t delimiter_end(std::string_view line,
                                                     std::size_t& start) const {
        std::uint8_t kind = white_space | single_delimiter;
        // The class of the token's first byte, looked up once for both questions.
        for (; start < line.size(); ++start) {
            kind = class_of(line[start]);
            if ((kind & white_space) == 0) {
                break;
            }
        }
        if ((kind & single_delimiter) != 0) {
            return start + 1;
        }
        if ((kind & longer_delimiter) != 0) {
            int length = table_.length_at(line.substr(start));
            if (length > 0) {
                return start + static_cast<std::size_t>(length);
            }
        }
        return 0;
    }
    // The bytes other than white space that a delimiter begins with.
    void note_delimiter_blocks() {
        for (int c = 0; c < 256; ++c) {
            if ((classes_[c] & any_delimiter) == 0 || (classes_[c] & white_space) != 0) {
                continue;
            }
#if defined(__SSE2__)
            put_in_place(delimiters_.wanted, delimiter_count_, _mm_set1_epi8(static_cast<char>(c)));
#endif
            ++delimiter_count_;
            if ((classes_[c] & longer_delimiter) != 0) {
#if defined(__SSE2__)
                put_in_place(longers_.wanted, longer_count_, _mm_set1_epi8(static_cast<char>(c)));
#endif
                ++longer_count_;
            }
        }
    }
#if defined(__SSE2__)
    // The bytes up to the blank and DEL: the white space and control bytes.
    static unsigned white_block(__m128i block) {
        __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(block, _mm_set1_epi8(' ')), block);
        __m128i del = _mm_cmpeq_epi8(block, _mm_set1_epi8(127));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(low, del)));
    }
    static constexpr std::size_t delimiter_places = 8;
    byte_blocks<delimiter_places> delimiters_{};
#endif
    std::size_t delimiter_count_ = 0;

    const delimiter_table& table_;
    std::array<std::uint8_t, 256> classes_{};
    std::size_t longest_ = 0;  // the length of the longest delimiter
    bool cut_locally_ = true;
    bool words_end_at_delimiters_ = true;  // each byte that begins a delimiter is one alone
#if defined(__SSE2__)
    static constexpr std::size_t longer_places = 2;
    byte_blocks<longer_places> longers_{};  // the bytes that may begin a longer delimiter
#endif
    std::size_t longer_count_ = 0;
};

}  // namespace pralo
