// Likely mistakes in a template that its reader accepts without a word.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rules/format_rules.h"

namespace pralo {

struct lint_warning {
    int line_number;
    std::string message;
};

// Looks over `template_text`, which read without error into `rules`; the warnings come in
// line order.
std::vector<lint_warning> lint_template(std::string_view template_text, const format_rules& rules);

}  // namespace pralo
