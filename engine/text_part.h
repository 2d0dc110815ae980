// A part of a text, cut without the bounds check of substr.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace pralo {

// What text.substr(at, count) gives, for a caller that knows that `at` lies within the text.
// The check of substr would throw otherwise; it keeps substr out of line, so that every hot
// pass calls one shared copy of it.
inline std::string_view text_part(std::string_view text, std::size_t at,
                                  std::size_t count = std::string_view::npos) {
    return {text.data() + at, std::min(count, text.size() - at)};
}

// line = text, for a text that does not lie inside the line: appending to the emptied line
// is cheaper than assign, which must allow for that.
inline void assign_outside(std::string& line, std::string_view text) {
    line.clear();
    line.append(text);
}

}  // namespace pralo
