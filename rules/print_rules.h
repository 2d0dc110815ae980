// A stable, readable dump of a rule set.
#pragma once

#include <string>

#include "rules/format_rules.h"

namespace pralo {

std::string describe_rules(const format_rules& rules);

// A token in double quotes, with quotes, backslashes and unprintable bytes escaped.
std::string quoted(std::string_view text);

// Action bits written as the template codes that set them.
std::string action_codes(std::uint16_t actions);

}  // namespace pralo
