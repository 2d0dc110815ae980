// Lines under a template whose lines are final once built (see lines_direct_), after a line
// that is written already: formatted and written in one go, without the steps that let the
// line after it still change it. A line of code, an empty line, a line inside a comment and a
// copied line take the steps of region_line_pass, build_line and emit_held_line that they take
// there, or the part of them that tells in the output, and give the same output; every other line
// takes those, and is written at its emission (write_final_line).
#include "engine/formatter.h"

namespace pralo {

bool formatter::direct_pass() {
    if (!lines_direct_ || write_held_line_) {
        return false;
    }
    // One write of the line's view and one finish, so that both stay inline. Neither the end
    // kept nor a start of the token scan is set: the first is read only at an emission, after
    // the passes that set it, and each pass that reads the scan starts it or sets its token.
    std::size_t indentation = 0;
    if (work_direct_) {
        if (work_.start == line_start::code) {
            region_switch_pass();
            direct_keyword_pass();
            indentation =
                follows_statements_ ? follow_direct_line() : taken_indentation(line_indentation());
            starts_block_ = false;
        } else if (work_.start == line_start::verbatim || work_.start == line_start::heredoc) {
            // Copied as written.
            region_switch_pass();
        } else if (work_.start == line_start::literal) {
            // Copied as written, with the code after a literal that ends here still read as
            // region_line_pass reads it.
            region_switch_pass();
            direct_keyword_pass();
            if (follows_statements_) {
                follow_statement(0);
            }
            outdent_flag = false;
        } else if (work_.start == line_start::comment) {
            // A line inside a comment, with no code: shifted as place_held_regions would.
            region_switch_pass();
            direct_keyword_pass();
            outdent_flag = false;
            indentation = comment_interior_lead(work_view_, work_.origin);
        } else {
            return false;
        }
        // Its blanks at the end are trimmed already, unless they belong to a literal.
        write_work_view(indentation);
    } else if (work_.start == line_start::code && work_line().empty()) {
        // An empty line of code, which the build makes one blank and gives no indentation.
        region_switch_pass();
        write_blank_line();
    } else {
        return false;
    }
    finish_direct_line();
    return true;
}

// What build_line and write_built_line make of an empty line of code: one blank, which the
// trimming of ends takes away again. The blank is written without being put into the work
// line, which nothing reads again before the next line is put there.
void formatter::write_blank_line() {
    starts_block_ = false;
    work_mask().clear();
    work_.reading.plain = true;
    work_.reading.code_end = 0;
    // A line written at once is never grouped: alignment keeps no line direct.
    out_.write_line(trim_ends_ ? std::string_view() : std::string_view(" "));
}

// The emission's steps for the line, which becomes the held one, written already. What the
// emission keeps of a held line (its facts, mask, end, indentation and bracket) is not kept:
// it is read only before the held line is written (place_held_regions, write_held_line) or
// by steps that keep no line direct (joins, alignment), and the next emission sets it anew.
void formatter::finish_direct_line() {
    if (follows_statements_) {
        work_leaves_bracket_ = false;
    }
    work_direct_ = false;
    move_to_next_line();
}

}  // namespace pralo
