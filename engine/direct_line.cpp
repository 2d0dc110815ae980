// A line of code under a template whose lines are final once built (see lines_direct_),
// after a line that is written already: formatted and written in one go, without the steps
// that let the line after it still change it. It takes the steps of region_line_pass,
// build_line and emit_held_line that such a line takes, and gives the same output; every
// other line takes those, and is written at its emission (write_final_line).
#include <utility>

#include "engine/formatter.h"

namespace pralo {

bool formatter::direct_pass() {
    if (!lines_direct_ || write_held_line_ || !work_direct_ || work_.start != line_start::code) {
        return false;
    }
    work_end_kept_ = work_.reading.ends_in_literal;
    region_switch_pass();
    keyword_pass();
    scan_.start(promotion::after_processed_token);
    std::size_t indentation = start_indentation();
    if (follows_statements_) {
        follow_statement(indentation);
        held_leaves_bracket_ = work_leaves_bracket_;
        work_leaves_bracket_ = false;
    }
    starts_block_ = false;
    // The emission: the line becomes the held one, written already.
    if (!work_.reading.plain) {
        std::swap(held_mask_slot_, work_mask_slot_);
    }
    held_ = work_;
    held_end_kept_ = work_end_kept_;
    held_indent_ = indentation;
    work_indent_ = 0;
    work_direct_ = false;
    out_.write_indented_line(indentation, work_view_);
    move_to_next_line();
    return true;
}

}  // namespace pralo
