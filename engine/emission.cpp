#include <charconv>
#include <utility>

#include "engine/formatter.h"
#include "engine/text_part.h"

namespace pralo {

// The "%4d : %s" text of the held line, built without printf for speed.
void formatter::echo_held_line() {
    char number[16];
    auto end = std::to_chars(number, number + sizeof number, source_line_number - 1).ptr;
    auto digits = static_cast<std::size_t>(end - number);
    echo_text_.assign(digits < 4 ? 4 - digits : 0, ' ');
    echo_text_.append(number, digits);
    echo_text_.append(" : ");
    echo_text_.append(held_line().empty() ? std::string_view(" ") : std::string_view(held_line()));
}

// Writes held_line, which waited one line so that the line after it could still change it,
// and keeps the current line in its place.
void formatter::emit_held_line(emission which) {
    bool shown = echo_wanted_ && formatted_mode();
    if (shown) {
        echo_held_line();
    }
    if (regions_used_) {
        // A held line that is left out was written already, as these steps would leave it.
        if (write_held_line_) {
            place_held_regions();
        }
    } else if (rules_.comment_column != -1) {
        place_comment(held_line(), rules_);
    }
    if (shown) {
        console_.echo(echo_text_);
    }
    // Without a header the empty line of the start is left out, unless a join gave it text.
    if (write_held_line_ || !held_line().empty()) {
        write_held_line();
    }
    write_held_line_ = true;
    if (which == emission::next) {
        // Only the statement rules note a bracket left open.
        if (follows_statements_) {
            held_leaves_bracket_ = work_leaves_bracket_;
            work_leaves_bracket_ = false;
        }
        std::swap(held_slot_, work_slot_);
        held_indent_ = work_indent_;
        work_indent_ = 0;
        if (regions_used_) {
            // A plain line has no mask, and nothing reads a plain line's mask, so only a
            // masked one is handed over; the next line's reading sets the work facts anew.
            if (!work_.reading.plain) {
                std::swap(held_mask_slot_, work_mask_slot_);
            }
            held_ = work_;
        }
        held_end_kept_ = work_end_kept_;
        if (work_direct_) {
            write_direct_line();
        } else if (lines_direct_) {
            write_final_line();
        }
    }
    move_to_next_line();
}

// What the line written leaves to the next: its continuation and the indentation it asked for.
void formatter::move_to_next_line() {
    if (follows_statements_) {
        continuation_depth = next_continuation();
    } else {
        continuation_depth =
            continuation_flag ? static_cast<std::int16_t>(continuation_depth + 1) : std::int16_t{0};
    }
    continuation_flag = false;
    current_indent = static_cast<std::int16_t>(current_indent + pending_indent);
    pending_indent = 0;
}

// The comment column and the lines inside a comment, on the held line.
void formatter::place_held_regions() {
    // The reading of a comment that goes on notes the columns of the line that opens it.
    if (held_.reading.opens_comment) {
        insert_held_indent();
    }
    place_region_comment();
    shift_comment_interior();
}

// The line that just became the held one is final: written now, while its text still stands
// where it was read, and left out at the next emission.
void formatter::write_direct_line() {
    write_work_view(held_indent_);
    held_line().clear();
    write_held_line_ = false;
    work_direct_ = false;
}

// Where lines are final once built, the line that just became the held one is written now,
// as the next emission would write it, so that the line after it can be written at once too.
void formatter::write_final_line() {
    if (regions_used_) {
        place_held_regions();
    }
    write_held_line();
    held_line().clear();
    write_held_line_ = false;
}

void formatter::write_held_line() {
    write_built_line(held_indent_, held_line(), held_end_kept_);
}

// Its blanks at the end are trimmed where the run asks for it, unless they are the text's
// own (`end_kept`).
void formatter::write_built_line(std::size_t blanks, std::string_view line, bool end_kept) {
    if (trim_ends_ && !end_kept) {
        std::size_t end = line.find_last_not_of(' ');
        line = text_part(line, 0, end == std::string_view::npos ? 0 : end + 1);
        // Blanks alone are trimmed away with the line's own.
        if (line.empty()) {
            blanks = 0;
        }
    }
    // One call of the writer here, so that it stays inline; a line with its indentation kept
    // beside it is never grouped, since alignment keeps none.
    if (blanks != 0 || !groups_aligned_ || !group_line(line)) {
        out_.write_indented_line(blanks, line);
    }
}

}  // namespace pralo
