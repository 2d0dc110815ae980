// Lines under a template whose lines are final once built (see lines_direct_), after a line
// that is written already: formatted and written in one go, without the steps that let the
// line after it still change it. A line of code, an empty line and a copied line take the
// steps of region_line_pass, build_line and emit_held_line that they take there, and give
// the same output; every other line takes those, and is written at its emission
// (write_final_line).
#include <utility>

#include "engine/formatter.h"

namespace pralo {

bool formatter::direct_pass() {
    if (!lines_direct_ || write_held_line_) {
        return false;
    }
    if (work_direct_ && work_.start == line_start::code) {
        work_end_kept_ = work_.reading.ends_in_literal;
        region_switch_pass();
        keyword_pass();
        scan_.start(promotion::after_processed_token);
        std::size_t indentation = start_indentation();
        if (follows_statements_) {
            follow_statement(indentation);
        }
        starts_block_ = false;
        // Its blanks at the end are trimmed already, unless they belong to a literal.
        write_work_view(indentation);
        finish_direct_line(indentation);
        return true;
    }
    // Copied as written.
    if (work_direct_ &&
        (work_.start == line_start::verbatim || work_.start == line_start::heredoc)) {
        work_end_kept_ = true;
        region_switch_pass();
        write_work_view(0);
        finish_direct_line(0);
        return true;
    }
    // An empty line of code, which the build makes one blank and gives no indentation.
    if (!work_direct_ && work_.start == line_start::code && work_line().empty()) {
        work_end_kept_ = false;
        region_switch_pass();
        build_line();
        write_built_line(0, work_line(), false);
        finish_direct_line(0);
        return true;
    }
    return false;
}

// The emission's steps for the line, which becomes the held one, written already.
void formatter::finish_direct_line(std::size_t indentation) {
    if (follows_statements_) {
        held_leaves_bracket_ = work_leaves_bracket_;
        work_leaves_bracket_ = false;
    }
    if (!work_.reading.plain) {
        std::swap(held_mask_slot_, work_mask_slot_);
    }
    held_ = work_;
    held_end_kept_ = work_end_kept_;
    held_indent_ = indentation;
    work_indent_ = 0;
    work_direct_ = false;
    move_to_next_line();
}

}  // namespace pralo
