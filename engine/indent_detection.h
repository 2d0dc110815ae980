// The indent step a source uses most: the most common increase of indentation from one code
// line to the next, as editors detect it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "rules/format_rules.h"

namespace pralo {

// The step of `text`, whose lines end in LF; none when no line is indented further than the
// one before it. Lines that begin inside a comment, a literal or a verbatim region of the
// rules do not count.
std::optional<std::int16_t> detect_indent_step(const format_rules& rules, std::string_view text);

}  // namespace pralo
