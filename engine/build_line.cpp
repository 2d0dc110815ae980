#include "engine/formatter.h"

namespace pralo {

std::size_t formatter::start_indentation() {
    // Without the statement rules no bracket is ever noted.
    return taken_indentation(follows_statements_ ? followed_indentation() : line_indentation());
}

void formatter::build_line() {
    scan_.start(promotion::after_processed_token);
    std::size_t prefix_length = 0;
    if (!work_direct_ && work_line().empty()) {
        // No token and no indentation: the scan would find none.
        starts_block_ = false;
        make_blank_line();
        return;
    }
    // A line that holds only a comment or a literal has no token, and is indented all the same.
    bool token_first = !regions_used_;
    // Once no alignment token occurs from the scan's position on, the tokens there need not
    // be looked at.
    std::size_t last_align = align_.last_occurrence(work_text());
    bool aligning = last_align != align_state::none;
    if (aligning) {
        align_.start_line();
    }
    bool indented = false;
    // One loop with one scan and one indentation, so that both stay inline. No token is
    // looked at once the indentation is known, unless for alignment.
    for (;;) {
        bool at_token = false;
        if (token_first || aligning) {
            at_token = scan_.next(scan_text());
            if (at_token && !scan_.processed()) {
                continue;
            }
        }
        if (!indented && (at_token || !token_first)) {
            prefix_length = start_indentation();
            indented = true;
        }
        token_first = false;
        if (!at_token || !aligning) {
            break;
        }
        if (align_starts_.contains(scan_.token()[0])) {
            align_token(prefix_length);
            aligning = scan_.position <= last_align;
        }
        scan_.finish_token();
    }
    if (last_align != align_state::none) {
        insert_alignment_blanks();
    }
    if (follows_statements_) {
        follow_statement(prefix_length);
    }
    starts_block_ = false;
    if (indent_deferred_) {
        work_indent_ = prefix_length;
    } else if (held_mask_used_) {
        insert_work_blanks(0, prefix_length);
    } else {
        // Nothing reads the mask of a built line then, so it is not kept in step.
        work_line().insert(0, prefix_length, ' ');
    }
}

// An empty line is written as one blank (which the trimming of ends takes away again).
void formatter::make_blank_line() {
    work_line().push_back(' ');
    work_mask().clear();
    work_.reading.plain = true;
    work_.reading.code_end = 0;
}

}  // namespace pralo
