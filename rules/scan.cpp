#include "rules/scan.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pralo {

namespace {

std::uint64_t word_at(std::string_view text, std::size_t at) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + at, sizeof word);
    return word;
}

// Every byte of a text of one to eight bytes in one word, some of them twice where it has
// fewer: two texts of the same size are equal when their words are.
std::uint64_t short_word(std::string_view text) {
    const char* bytes = text.data();
    std::size_t size = text.size();
    if (size >= 4) {
        std::uint32_t first = 0;
        std::uint32_t last = 0;
        std::memcpy(&first, bytes, sizeof first);
        std::memcpy(&last, bytes + size - 4, sizeof last);
        return first | std::uint64_t{last} << 32;
    }
    auto byte = [bytes](std::size_t at) {
        return std::uint64_t{static_cast<unsigned char>(bytes[at])};
    };
    return byte(0) | byte(size / 2) << 8 | byte(size - 1) << 16;
}

// The eight bytes of `word` with a to z turned into A to Z.
std::uint64_t upper_word(std::uint64_t word) {
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t high_bits = ones * 0x80u;
    // Seven bits a byte, so that no sum below carries into the next byte.
    std::uint64_t low = word & ~high_bits;
    std::uint64_t from_a = low + ones * (0x80u - 'a');      // high bit where low >= 'a'
    std::uint64_t past_z = low + ones * (0x80u - 'z' - 1);  // high bit where low > 'z'
    std::uint64_t lower = from_a & ~past_z & ~word & high_bits;
    return word ^ (lower >> 2);
}

bool equal_folded_words(std::uint64_t left, std::uint64_t right) {
    return left == right || upper_word(left) == upper_word(right);
}

#if defined(__SSE2__)
// One bit for each of the sixteen bytes that is not white space.
unsigned nonblank_bits(__m128i block) {
    // A byte of 9 to 13 is one whose distance above 9 is at most 4.
    __m128i above_tab = _mm_sub_epi8(block, _mm_set1_epi8(9));
    __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(above_tab, _mm_set1_epi8(4)), above_tab);
    __m128i blank = _mm_or_si128(control, _mm_cmpeq_epi8(block, _mm_set1_epi8(' ')));
    return ~static_cast<unsigned>(_mm_movemask_epi8(blank)) & 0xffffu;
}
#endif

}  // namespace

// Indentation runs to many blanks, so sixteen bytes are looked at at once where the processor
// allows; a text shorter than that goes one byte at a time, and so does none.
int first_nonblank(std::string_view text) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const char* bytes = text.data();
    const std::size_t size = text.size();
    if (size >= 16) {
        for (; i + 16 <= size; i += 16) {
            unsigned bits =
                nonblank_bits(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i)));
            if (bits != 0) {
                return static_cast<int>(i + static_cast<std::size_t>(__builtin_ctz(bits)));
            }
        }
        if (i < size) {
            // The last sixteen bytes, overlapping those already looked at, all blank.
            std::size_t last = size - 16;
            unsigned bits =
                nonblank_bits(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + last)));
            if (bits != 0) {
                return static_cast<int>(last + static_cast<std::size_t>(__builtin_ctz(bits)));
            }
        }
        return -1;
    }
#endif
    for (; i < text.size(); ++i) {
        if (!is_white_space(static_cast<unsigned char>(text[i]))) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Most lines are short and indented: one block of sixteen bytes finds their text, where a
// byte at a time would take a step for each blank.
int first_nonblank_readable(std::string_view text) {
#if defined(__SSE2__)
    for (std::size_t i = 0; i < text.size(); i += 16) {
        unsigned bits =
            nonblank_bits(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i)));
        if (bits != 0) {
            // What stands past the end is no part of the text.
            std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(bits));
            return at < text.size() ? static_cast<int>(at) : -1;
        }
    }
    return -1;
#else
    return first_nonblank(text);
#endif
}

int find_text(std::string_view needle, std::string_view text) {
    std::size_t found = text.find(needle);
    return found == std::string_view::npos ? -1 : static_cast<int>(found);
}

int next_token(const delimiter_table& table, std::string_view line, std::size_t& position,
               std::string_view& token) {
    token = {};
    if (position >= line.size()) {
        return -1;
    }
    while (position < line.size() &&
           (is_white_space(static_cast<unsigned char>(line[position])) ||
            is_control_character(static_cast<unsigned char>(line[position])))) {
        ++position;
    }
    if (position >= line.size()) {
        return -1;
    }
    std::size_t start = position;
    int length = table.length_at(line.substr(position));
    if (length > 0) {
        position += static_cast<std::size_t>(length);
    } else {
        // A control byte ends a word as a blank does.
        do {
            ++position;
        } while (position < line.size() &&
                 !is_control_character(static_cast<unsigned char>(line[position])) &&
                 table.length_at(line.substr(position)) == 0);
    }
    token = line.substr(start, position - start);
    return static_cast<int>(token.size());
}

int next_token(const delimiter_table& table, std::string_view line, std::size_t& position,
               std::string& token) {
    std::string_view view;
    int length = next_token(table, line, position, view);
    token.assign(view);
    return length;
}

std::string upper_copy(std::string_view source) {
    std::string target;
    upper_copy(source, target);
    return target;
}

void upper_copy(std::string_view source, std::string& target) {
    target.assign(source);
    for (char& c : target) {
        c = upper_char(c);
    }
}

// Eight bytes at once, as the texts compared are words of a few bytes and a byte loop would
// fold each byte of both on its own.
bool equal_folded(std::string_view left, std::string_view right) {
    std::size_t size = left.size();
    if (size != right.size()) {
        return false;
    }
    if (size <= 8) {
        return size == 0 || equal_folded_words(short_word(left), short_word(right));
    }
    // The last word overlaps the one before it where the size is no multiple of eight.
    for (std::size_t at = 0; at + 8 < size; at += 8) {
        if (!equal_folded_words(word_at(left, at), word_at(right, at))) {
            return false;
        }
    }
    return equal_folded_words(word_at(left, size - 8), word_at(right, size - 8));
}

std::int16_t decimal_value(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && is_white_space(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    std::uint16_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = static_cast<std::uint16_t>(value * 10u + static_cast<unsigned>(text[i] - '0'));
    }
    if (negative) {
        value = static_cast<std::uint16_t>(0u - value);
    }
    return static_cast<std::int16_t>(value);
}

}  // namespace pralo
