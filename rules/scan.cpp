#include "rules/scan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pralo {

namespace {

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

bool equal_folded(std::string_view left, std::string_view right) {
    if (left.size() != right.size()) {
        return false;
    }
    for (std::size_t i = 0; i < left.size(); ++i) {
        if (upper_char(left[i]) != upper_char(right[i])) {
            return false;
        }
    }
    return true;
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
