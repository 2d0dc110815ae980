// Lines under a template whose lines are final once built (see lines_direct_), after a line
// that is written already: each is formatted and written in one go, without the steps that
// let the line after it still change it. They take the same steps as in region_line_pass,
// build_line and emit_held_line, and give the same output.
#include <utility>

#include "engine/formatter.h"

namespace pralo {

bool formatter::direct_pass() {
    if (!lines_direct_ || write_held_line_) {
        return false;
    }
    if (work_direct_) {
        if (work_.start == line_start::code) {
            direct_code_line();
            return true;
        }
        // Copied as written.
        if (work_.start == line_start::verbatim || work_.start == line_start::heredoc) {
            work_end_kept_ = true;
            region_switch_pass();
            finish_direct_line(0, work_view_);
            return true;
        }
        return false;
    }
    // A line inside a comment that opened on a line before it, written already, stands
    // where the comment's first line says; one that opens another waits for the next.
    if (work_.start == line_start::comment && !work_.reading.opens_comment) {
        direct_comment_line();
        return true;
    }
    // An empty line of code has no indentation and is written as the held line would be.
    if (work_.start == line_start::code && work_line().empty()) {
        work_end_kept_ = false;
        region_switch_pass();
        scan_.start(promotion::after_processed_token);
        starts_block_ = false;
        work_.reading.plain = true;
        work_.reading.code_end = 0;
        finish_direct_line(0, trim_ends_ ? std::string_view() : std::string_view(" "));
        return true;
    }
    return false;
}

// Only the code after the comment's end is read for keywords; the line's indentation is
// the comment's, and the statement rules pass it over.
void formatter::direct_comment_line() {
    work_end_kept_ = work_.reading.ends_in_literal;
    region_switch_pass();
    keyword_pass();
    outdent_flag = false;
    std::string_view text = work_line();
    if (text.empty()) {
        finish_direct_line(0, trim_ends_ ? std::string_view() : std::string_view(" "));
        return;
    }
    finish_direct_line(interior_indentation(work_, text), text);
}

void formatter::direct_code_line() {
    work_end_kept_ = work_.reading.ends_in_literal;
    region_switch_pass();
    keyword_pass();
    scan_.start(promotion::after_processed_token);
    std::size_t indentation = start_indentation();
    if (follows_statements_) {
        follow_statement(indentation);
    }
    starts_block_ = false;
    finish_direct_line(indentation, work_view_);
}

void formatter::finish_direct_line(std::size_t indentation, std::string_view text) {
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
    out_.write_indented_line(indentation, text);
    move_to_next_line();
}

}  // namespace pralo
