// The text scanning primitives that every reader of text uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "rules/delimiter_table.h"

namespace pralo {

inline bool is_white_space(unsigned char c) {
    return c == ' ' || (c >= 9 && c <= 13);
}
inline bool is_control_character(unsigned char c) {
    return c < 32 || c == 127;
}

// Index of the first character that is not white space, or -1.
int first_nonblank(std::string_view text);
// The same of a text whose end may be read past by fifteen bytes or more, as a line that a
// text_reader lets be read past its end.
int first_nonblank_readable(std::string_view text);

// Index of the first occurrence of `needle` in `text`, or -1; an empty needle gives 0.
int find_text(std::string_view needle, std::string_view text);

inline int delimiter_length_at(const delimiter_table& table, std::string_view text) {
    return table.length_at(text);
}

// Cuts the next token of `line` from `position` on: a delimiter of the table, or a word that
// runs up to the next delimiter or the end of the line. Gives the token's length and moves
// `position` past it, or gives -1 when no token is left. `token` views into `line`.
int next_token(const delimiter_table& table, std::string_view line, std::size_t& position,
               std::string_view& token);

// The same, copying the token into `token`.
int next_token(const delimiter_table& table, std::string_view line, std::size_t& position,
               std::string& token);

inline char upper_char(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}
inline char lower_char(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

// A copy of `source` with a to z turned into A to Z.
std::string upper_copy(std::string_view source);
void upper_copy(std::string_view source, std::string& target);

// Case-insensitive equality over a to z only.
bool equal_folded(std::string_view left, std::string_view right);

// The decimal value at the start of `text`: white space skipped, an optional sign, the
// digits up to the first other character; no digits give 0. Taken modulo 65536 as a
// 16-bit signed number.
std::int16_t decimal_value(std::string_view text);

}  // namespace pralo
