// Carrying the pieces of a line that keywords split, as places in the one copy of it.
#include <algorithm>

#include "engine/formatter.h"
#include "rules/scan.h"

namespace pralo {

namespace {

// The bytes from `at` to `end`, made without substr: its out-of-line copy is shared with the
// hot passes, which then call it instead of checking bounds inline.
std::string_view bytes_of(const std::string& text, std::size_t at, std::size_t end) {
    return {text.data() + at, end - at};
}

bool has_letter(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return upper_char(c) != c || lower_char(c) != c; });
}

// Whether the comment case may change a byte that the region reading looks for.
bool case_changes_reading(const format_rules& rules) {
    if (rules.comment_case == 0) {
        return false;
    }
    for (const region_entry& entry : rules.regions.regions) {
        if (has_letter(entry.open) || has_letter(entry.close)) {
            return true;
        }
    }
    return std::any_of(rules.regions.switches.begin(), rules.regions.switches.end(),
                       [](const std::string& prefix) { return has_letter(prefix); });
}

bool any_word_openers(const region_rules& rules) {
    return std::any_of(rules.regions.begin(), rules.regions.end(),
                       [](const region_entry& entry) { return entry.word_only; });
}

}  // namespace

carried_text::carried_text(const format_rules& rules)
    : reading_may_be_kept(!case_changes_reading(rules)),
      word_openers(any_word_openers(rules.regions)) {}

std::size_t carried_text::find(std::string_view token, std::size_t from) {
    for (search& s : searches) {
        if (s.token.data() != token.data() || s.token.size() != token.size()) {
            continue;
        }
        if (s.from > from || (s.at != npos && s.at < from)) {
            s.from = from;
            s.at = std::string_view(text).find(token, from);
        }
        return s.at;
    }
    searches.push_back({token, from, std::string_view(text).find(token, from)});
    return searches.back().at;
}

bool formatter::take_carried_line() {
    carried_text& carry = carry_;
    if (carry.waiting == 0) {
        return false;
    }
    bool first_slot = (carry.waiting & carried_text::line_slot) != 0;
    std::size_t at = first_slot ? carry.line_at : carry.rest_at;
    std::size_t end = first_slot ? carry.line_end : carry.text.size();
    int origin = first_slot ? carry.line_origin : carry.rest_origin;
    carry.waiting &= first_slot ? ~carried_text::line_slot : ~carried_text::rest_slot;
    std::string_view slot = bytes_of(carry.text, at, end);
    int start = first_nonblank(slot);
    if (start >= 0 && end == carry.text.size()) {
        work_carried_ = true;
        work_at_ = at + static_cast<std::size_t>(start);
        if (regions_used_) {
            read_carried_rest(origin + start);
        }
        return true;
    }
    if (start < 0) {
        work_line().clear();
    } else {
        work_line().assign(carry.text, at + static_cast<std::size_t>(start),
                           end - at - static_cast<std::size_t>(start));
    }
    if (regions_used_) {
        read_carried_line(origin + (start < 0 ? 0 : start));
    }
    return true;
}

// The piece is read as a piece cut from a line is, from code on: where the reading of an
// earlier piece of the same line went on in code there, that reading serves.
void formatter::read_carried_rest(int origin) {
    carried_text& carry = carry_;
    std::size_t at = work_at_;
    bool kept = carry.read_kept && at >= carry.read_at &&
                carry.trace.reads_alike_from(at - carry.read_at, carry.word_openers) &&
                carry.reading.code_end >= at - carry.read_at;
    if (!kept) {
        region_state state;
        regions_.read(carry.reading, bytes_of(carry.text, at, carry.text.size()), state, carry.mask,
                      false, &carry.trace);
        carry.open_after = state.open;
        carry.read_at = at;
        carry.read_kept = true;
        carry.converted_at = carried_text::npos;
    }
    std::size_t from = at - carry.read_at;
    const region_trace& trace = carry.trace;
    work_.reading = carry.reading;
    work_.reading.code_end -= from;
    work_.reading.plain =
        carry.reading.plain || trace.last_mark == region_trace::npos || trace.last_mark < from;
    if (trace.last_switch == region_trace::npos || trace.last_switch < from) {
        work_.reading.switch_sign = 0;
    }
    work_.open_after = carry.open_after;
    work_.start = line_start::code;
    work_.origin = origin;
}

std::string_view formatter::carried_scan_text() const {
    if (!regions_used_) {
        return work_text();
    }
    std::size_t end = work_at_ + work_.reading.code_end;
    if (work_.reading.plain) {
        return bytes_of(carry_.text, work_at_, std::min(end, carry_.text.size()));
    }
    std::size_t from = work_at_ - carry_.read_at;
    return bytes_of(carry_.mask, from, std::min(end - carry_.read_at, carry_.mask.size()));
}

void formatter::fill_carried_work() {
    work_carried_ = false;
    work_line().assign(carry_.text, work_at_);
    if (regions_used_ && !work_.reading.plain) {
        work_mask().assign(carry_.mask, work_at_ - carry_.read_at);
    }
}

void formatter::split_work(std::size_t keep, std::size_t line_from, std::size_t line_to,
                           std::size_t rest_from) {
    carried_text& carry = carry_;
    constexpr std::size_t npos = carried_text::npos;
    // A rest that waits stays behind what is carried now; it cannot overlap the work line.
    bool rest_stays = rest_from == npos && (carry.waiting & carried_text::rest_slot) != 0;
    if (rest_stays) {
        fill_work();
    }
    std::size_t base = work_at_;
    if (work_carried_) {
        work_carried_ = false;
        work_line().assign(carry.text, base, keep);
        if (regions_used_ && !work_.reading.plain) {
            work_mask().assign(carry.mask, base - carry.read_at, keep);
        }
    } else {
        // The line becomes the carried text, moved rather than copied, and the work line
        // keeps only the piece: a long line is not held twice.
        std::string waiting;
        if (rest_stays) {
            waiting.assign(carry.text, carry.rest_at);
        }
        carry.text.swap(work_line());
        work_line().assign(carry.text, 0, keep);
        carry.forget();
        if (rest_stays) {
            carry.rest_at = carry.text.size();
            carry.text.append(waiting);
        }
        base = 0;
    }
    if (line_to != npos) {
        carry.waiting |= carried_text::line_slot;
        carry.line_at = base + line_from;
        carry.line_end = base + line_to;
        carry.line_origin = work_.origin + static_cast<int>(line_from);
    }
    if (rest_from != npos) {
        carry.waiting |= carried_text::rest_slot;
        carry.rest_at = base + rest_from;
        carry.rest_origin = work_.origin + static_cast<int>(rest_from);
    }
    resize_work(keep);
}

}  // namespace pralo
