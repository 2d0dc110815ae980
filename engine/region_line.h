// The start of each line of a template with regions: here, so that the path every line of
// code takes is put where it is called; the rest is finish_region_line.
#pragma once

#include "engine/formatter.h"
#include "rules/scan.h"
#include "rules/text_reader.h"

namespace pralo {

inline void formatter::start_region_line(std::string_view raw_text) {
    work_view_padded_ = raw_text.size() <= text_reader::padded_most;
    const region_state& state = region_state_;
    bool in_literal =
        state.open >= 0 &&
        rules_.regions.regions[static_cast<std::size_t>(state.open)].kind == region_kind::literal;
    // Such a line keeps its leading blanks, so it is read from its first byte.
    bool whole = in_literal || state.verbatim || !state.heredocs.empty() || !formatted_mode();
    int first = whole               ? 0
                : work_view_padded_ ? first_nonblank_readable(raw_text)
                                    : first_nonblank(raw_text);
    auto start = static_cast<std::size_t>(first < 0 ? raw_text.size() : first);
    std::string_view text = text_part(raw_text, start);
    if (!whole && state.open < 0) {
        std::size_t stop = regions_.first_stop(text, work_view_padded_);
        if (stop == text.size()) {
            start_code_line(text);
            return;
        }
        regions_.read_code_line(work_.reading, text, stop, region_state_, work_mask(),
                                work_view_padded_);
    } else if (!regions_.read_comment_inside(work_.reading, text, region_state_, work_mask())) {
        regions_.read(work_.reading, text, region_state_, work_mask());
    }
    finish_region_line(raw_text, text, start);
}

}  // namespace pralo
