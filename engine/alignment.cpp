#include "engine/formatter.h"

namespace pralo {

// Lines up the current token with the same token on the held line, by inserting blanks
// before whichever of the two stands further left. The blanks wait in align_ until the
// line is built, so that both lines are moved once, however many tokens align.
void formatter::align_token(std::size_t prefix_length) {
    std::size_t entry = align_.find(scan_.token());
    // A token that lies inside one aligned before it on the line is left alone.
    if (entry == align_state::none || align_.skipped(entry)) {
        return;
    }
    align_.note_aligned(entry);
    if (regions_used_ && held_.start != line_start::code) {
        return;
    }
    if (!align_.held_indexed()) {
        index_held_line();
    }
    std::size_t start = scan_.token_start();
    std::size_t column = prefix_length + start + align_.work_shift();
    auto range = static_cast<std::uint16_t>(rules_.align_list[entry].range);
    align_state::partner partner = align_.find_partner(entry, column, range);
    if (partner.token == align_state::none) {
        return;
    }
    if (column < partner.column) {
        align_.move_work(start, partner.column - column);
    } else if (column > partner.column) {
        align_.move_held(partner.token, column - partner.column);
    }
}

// Once a line: the held line's alignment tokens, where a token of the work line may find
// its partner.
void formatter::index_held_line() {
    std::string_view text = held_scan_text();
    held_scan_.start(promotion::after_every_token);
    while (held_scan_.next(text)) {
        if (held_scan_.processed() && align_starts_.contains(held_scan_.token()[0])) {
            std::size_t entry = align_.find(held_scan_.token());
            if (entry != align_state::none) {
                align_.index_held_token(entry, held_scan_.token_start());
            }
        }
        held_scan_.finish_token();
    }
    align_.finish_held_index();
}

// The masks move with their lines, so that the passes after this one read them in step.
void formatter::insert_alignment_blanks() {
    insert_runs(align_.work_runs(), work_line(), work_mask(), work_);
    insert_runs(align_.held_runs(), held_line(), held_mask(), held_);
}

void formatter::insert_runs(const std::vector<blank_run>& runs, std::string& line,
                            std::string& mask, line_facts& facts) const {
    if (runs.empty()) {
        return;
    }
    insert_blank_runs(line, runs);
    if (regions_used_) {
        if (!facts.reading.plain) {
            insert_blank_runs(mask, runs);
        }
        facts.reading.code_end += blanks_up_to(runs, facts.reading.code_end);
    }
}

}  // namespace pralo
