// The passes of a template with regions: reading each line once, and keeping the mask
// beside the line through every change the passes make.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/formatter.h"
#include "engine/text_part.h"
#include "rules/scan.h"
#include "rules/text_reader.h"

namespace pralo {

namespace {

// The column at which byte `end` of `raw` stands, a TAB going on to the next multiple of 8.
int column_of(std::string_view raw, std::size_t end) {
    int column = 0;
    for (std::size_t i = 0; i < end; ++i) {
        column = raw[i] == '\t' ? (column / 8 + 1) * 8 : column + 1;
    }
    return column;
}

// Where the comment that the comment column moves begins, in a line of code that opens no
// comment: the first of the line, where code stands before it; npos when there is none.
std::size_t moved_comment_at(const std::string& mask, std::string_view line) {
    std::size_t at = mask.find(comment_byte);
    return at != std::string::npos && static_cast<int>(at) != first_nonblank(line)
               ? at
               : std::string::npos;
}

int leading_blanks(std::string_view line) {
    std::size_t count = line.find_first_not_of(' ');
    return static_cast<int>(count == std::string_view::npos ? line.size() : count);
}

// Where the run of comment bytes that ends at `last` in `mask` begins. A comment's bytes are
// gone over eight at a time: the run is the whole text of a comment that opens on the line.
std::size_t comment_run_start(const std::string& mask, std::size_t last) {
    std::size_t at = last + 1;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t all =
            0x0101010101010101ULL * static_cast<unsigned char>(comment_byte);
        for (; at >= 8; at -= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, mask.data() + at - 8, 8);
            // The last byte of the eight is the most significant.
            if (std::uint64_t other = word ^ all; other != 0) {
                return at - static_cast<std::size_t>(std::countl_zero(other) / 8);
            }
        }
    }
    while (at > 0 && mask[at - 1] == comment_byte) {
        --at;
    }
    return at;
}

void convert_case(std::string& line, const std::string& mask, std::uint16_t comment_case) {
    for (std::size_t i = mask.find(comment_byte); i < line.size(); ++i) {
        if (mask[i] != comment_byte) {
            continue;
        }
        line[i] = in_comment_case(line[i], comment_case);
    }
}

}  // namespace

// The rest of start_region_line, for a line that the reading found more in than code.
void formatter::finish_region_line(std::string_view raw_text, std::string_view text,
                                   std::size_t start) {
    work_.open_after = region_state_.open;
    work_.start = formatted_mode() ? work_.reading.start : line_start::verbatim;
    // Only the lines of a comment that spans lines need to know where they began.
    bool in_comment = work_.reading.opens_comment || work_.start == line_start::comment;
    work_.origin = in_comment ? column_of(raw_text, start) : 0;
    bool copied = work_.start == line_start::verbatim || work_.start == line_start::literal ||
                  work_.start == line_start::heredoc;
    if (copied) {
        if (!work_.reading.plain) {
            work_mask().insert(0, raw_text.substr(0, start));
        } else if (work_.reading.opens_comment) {
            // A line inside a comment, which a reader of code only leaves unmasked: copied,
            // it still gives the comment's columns from its mask (see note_comment_open).
            work_mask().assign(raw_text.size(), comment_byte);
            work_.reading.plain = raw_text.empty();
        }
        work_.reading.code_end += start;
        work_.origin = 0;
        // Copied as written, it is final too, unless it opens a comment.
        work_direct_ = lines_direct_ && !work_.reading.opens_comment;
        if (work_direct_) {
            work_view_ = raw_text;
            return;
        }
        assign_outside(work_line(), raw_text);
        return;
    }
    std::size_t end = text.size();
    // Blanks at the end of a line inside a literal that goes on belong to the literal.
    while (end > 0 && !work_.reading.ends_in_literal &&
           is_white_space(static_cast<unsigned char>(text[end - 1]))) {
        --end;
    }
    if (!work_.reading.plain) {
        work_mask().resize(end);
    }
    work_.reading.code_end = std::min(work_.reading.code_end, end);
    // A line of code that opens no comment is formatted where it was read, and written
    // before the next is read; with a comment column, only a line that the column leaves
    // alone. So is a line inside a comment that holds no code, where the line before it is
    // written already: only direct_pass shifts it as the comment's lines are shifted.
    work_direct_ = lines_direct_ && end != 0 &&
                   (work_.start == line_start::code
                        ? !work_.reading.opens_comment &&
                              (rules_.comment_column == -1 || work_.reading.plain ||
                               moved_comment_at(work_mask(), text) == std::string::npos)
                        : work_.start == line_start::comment && work_.reading.code_end == 0 &&
                              !write_held_line_);
    if (work_direct_) {
        work_view_ = text_part(text, 0, end);
        return;
    }
    assign_with_room(work_line(), text_part(text, 0, end));
}

// The most common line: formatted, begun in code and all code. What start_region_line does
// with it, without asking the reading what it found.
void formatter::start_code_line(std::string_view text) {
    work_mask().clear();
    work_.reading = line_reading{};
    work_.open_after = region_state_.open;
    work_.start = line_start::code;
    work_.origin = 0;
    std::size_t end = text.size();
    // Most lines end in a byte above the blank, which no white space is: one compare.
    while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= ' ' &&
           is_white_space(static_cast<unsigned char>(text[end - 1]))) {
        --end;
    }
    work_.reading.code_end = end;
    work_direct_ = lines_direct_ && end != 0;
    if (work_direct_) {
        work_view_ = text_part(text, 0, end);
        return;
    }
    // An empty line needs no room made for its indentation.
    if (end == 0) {
        work_line().clear();
        return;
    }
    assign_with_room(work_line(), text_part(text, 0, end));
}

// A piece cut from a line begins in code, so it is read again from code on; the state for
// the next source line is the one its whole line left.
void formatter::read_carried_line(int origin) {
    region_state state;
    regions_.read(work_.reading, work_line(), state, work_mask(), false);
    work_.open_after = state.open;
    work_.start = line_start::code;
    work_.origin = origin;
}

// The bytes of the piece that earlier pieces of the line converted are not gone over again.
void formatter::convert_carried_case() {
    std::size_t end = std::min(carry_.converted_at, carry_.text.size());
    std::size_t offset = carry_.read_at;
    bool changed = false;
    for (std::size_t i = work_at_; i < end; ++i) {
        if (carry_.mask[i - offset] == comment_byte) {
            char& c = carry_.text[i];
            char converted = in_comment_case(c, rules_.comment_case);
            changed = changed || converted != c;
            c = converted;
        }
    }
    carry_.converted_at = std::min(carry_.converted_at, work_at_);
    // The next piece is read afresh, as the bytes stand now, when the reading looks at them.
    if (changed && !carry_.reading_may_be_kept) {
        carry_.read_kept = false;
    }
}

void formatter::region_comment_pass() {
    region_switch_pass();
    if (rules_.comment_case != 0 && !work_.reading.plain) {
        if (work_carried_) {
            convert_carried_case();
        } else {
            convert_case(work_line(), work_mask(), rules_.comment_case);
        }
    }
}

// The reading found the switch comments of the line.
void formatter::region_switch_pass() {
    if (work_.reading.switch_sign != 0) {
        format_on = work_.reading.switch_sign == '+';
    }
}

// A keyword joins the held line only where it would still be code there.
bool formatter::may_join() const {
    return !regions_used_ || (held_.start == line_start::code && held_.reading.ends_in_code);
}

void formatter::resize_work(std::size_t size) {
    work_line().resize(size);
    if (regions_used_) {
        if (!work_.reading.plain) {
            work_mask().resize(size);
        }
        work_.reading.code_end = std::min(work_.reading.code_end, size);
        // The cut falls on a token of code, so what is left ends in code.
        work_.reading.ends_in_code = true;
        work_.reading.opens_comment = false;
        work_.reading.ends_in_literal = false;
    }
}

void formatter::erase_work_front(std::size_t count) {
    if (work_carried_) {
        work_at_ += count;
    } else {
        work_line().erase(0, count);
    }
    if (regions_used_) {
        if (!work_.reading.plain && !work_carried_) {
            work_mask().erase(0, count);
        }
        work_.reading.code_end -= std::min(work_.reading.code_end, count);
        work_.origin += static_cast<int>(count);
    }
}

void formatter::insert_work_blanks(std::size_t at, std::size_t count) {
    work_line().insert(at, count, ' ');
    if (regions_used_) {
        if (!work_.reading.plain) {
            work_mask().insert(at, count, ' ');
        }
        if (at <= work_.reading.code_end) {
            work_.reading.code_end += count;
        }
    }
}

// The comment column moves a comment that follows code and ends on its line. A comment
// that goes on stays with the lines inside it, and a whole-line comment with the code
// around it.
void formatter::place_region_comment() {
    if (rules_.comment_column == -1 || held_.start != line_start::code ||
        held_.reading.opens_comment || held_.reading.plain) {
        return;
    }
    std::size_t at = moved_comment_at(held_mask(), held_line());
    if (at != std::string::npos) {
        // The column counts the indentation, which a deferred one puts in front now.
        at += held_indent_;
        insert_held_indent();
        place_comment_at(held_line(), at, rules_);
    }
}

// The blanks in front of a line inside a comment that spans lines, whose text began at
// column `origin` in the source.
std::size_t formatter::comment_interior_lead(std::string_view line, int origin) const {
    int lead = origin + interior_shift_;
    if (!interior_middle_.empty()) {
        // Lines of text stand at least under the text of the comment's first line.
        bool middle = line.starts_with(interior_middle_);
        lead = middle ? interior_open_column_ + 1 : std::max(lead, interior_text_column_);
    }
    return static_cast<std::size_t>(lead > 0 ? lead : 0);
}

void formatter::shift_comment_interior() {
    if (held_.start == line_start::comment) {
        std::size_t blanks = comment_interior_lead(held_line(), held_.origin);
        if (held_line().empty()) {
            held_line().assign(1, ' ');
        } else if (indent_deferred_) {
            held_indent_ = blanks;
        } else {
            held_line().insert(0, blanks, ' ');
        }
    }
    // A line inside the comment that opens another keeps the shift: its own may be clamped.
    if (held_.reading.opens_comment && held_.start != line_start::comment) {
        bool moved = held_.start == line_start::code;
        interior_shift_ = moved ? leading_blanks(held_line()) - held_.origin : 0;
        note_comment_open();
    }
}

// The open token is the start of the last run of comment bytes; the mask may lack the
// indentation that the line has gained.
void formatter::note_comment_open() {
    interior_middle_ = {};
    if (held_.open_after < 0 || held_.reading.plain) {
        return;
    }
    interior_middle_ = rules_.regions.regions[static_cast<std::size_t>(held_.open_after)].middle;
    std::size_t end = held_mask().find_last_of(comment_byte);
    if (end == std::string::npos) {
        interior_middle_ = {};
        return;
    }
    std::size_t start = comment_run_start(held_mask(), end);
    auto gained = static_cast<int>(held_line().size()) - static_cast<int>(held_mask().size());
    interior_open_column_ = static_cast<int>(start) + gained;
    std::size_t open_size =
        rules_.regions.regions[static_cast<std::size_t>(held_.open_after)].open.size();
    std::size_t text = held_line().find_first_not_of(
        ' ', static_cast<std::size_t>(interior_open_column_) + open_size);
    interior_text_column_ = text == std::string::npos ? -1 : static_cast<int>(text);
}

}  // namespace pralo
