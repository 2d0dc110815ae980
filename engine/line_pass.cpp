#include <limits>

#include "engine/formatter.h"
#include "engine/region_line.h"
#include "engine/text_part.h"
#include "rules/scan.h"
#include "rules/text_reader.h"

namespace pralo {

formatter::formatter(const rule_tables& tables, line_writer& out, run_console& console,
                     std::int16_t start_indent, first_emission first, formatted_ends ends)
    : current_indent(start_indent),
      rules_(tables.rules()),
      out_(out),
      console_(console),
      scan_(tables),
      held_scan_(tables),
      keywords_(tables.keywords()),
      keywords_in_words_(tables.keywords_in_words()),
      keyword_walk_(choose_keyword_walk(keywords_, scan_, keywords_in_words_)),
      untracked_walk_(choose_plain_walk(keywords_, scan_, keywords_in_words_)),
      tracked_(tables.tracked()),
      direct_walk_(rules_.regions.used ? keyword_walk_ : untracked_walk_),
      regions_used_(rules_.regions.used),
      held_mask_used_(!regions_used_ || !rules_.align_list.empty() || rules_.comment_column != -1 ||
                      !rules_.style.group_align.empty()),
      indent_deferred_(rules_.align_list.empty() &&
                       (rules_.comment_column == -1 || regions_used_) &&
                       rules_.style.group_align.empty() && !console.wants_echo()),
      lines_direct_(indent_deferred_ && rules_.comment_case == 0 && !console.wants_progress() &&
                    !tables.lines_may_break()),
      // Where lines are final once built, only the comment column reads a line's comment in
      // its mask (to find where it moves it); without one, nothing reads past the code.
      regions_(lines_direct_ && rules_.comment_column == -1 ? tables.code_regions()
                                                            : tables.regions()),
      follows_statements_(rules_.style.follows_lines()),
      statement_ends_(tables.statement_ends()),
      continue_tokens_(tables.continue_tokens()),
      body_openers_(tables.body_openers()),
      conditions_(tables.conditions()),
      sections_(tables.sections()),
      block_opens_(tables.block_opens()),
      block_openers_(tables.block_openers()),
      direct_follow_(choose_direct_follow()),
      labels_in_(rules_.style.label == label_style::in),
      groups_aligned_(!rules_.style.group_align.empty()),
      write_held_line_(first == first_emission::written),
      trim_ends_(ends == formatted_ends::trimmed),
      echo_wanted_(console.wants_echo()),
      align_(rules_.align_list),
      carry_(rules_) {
    for (const align_entry& entry : rules_.align_list) {
        align_starts_.add(entry.text);
    }
    for (std::size_t i = 0; i < rules_.style.group_align.size(); ++i) {
        group_tokens_.add(rules_.style.group_align[i], i);
    }
}

void formatter::start_source_line(std::string_view raw_text) {
    ++source_line_number;
    // Looked at only where the range begins or ends, not at every line.
    if (source_line_number == range_change_) [[unlikely]] {
        enter_line_range();
    }
    if (regions_used_) {
        start_region_line(raw_text);
    } else if (formatted_mode()) {
        start_plain_line(raw_text);
    } else {
        start_copied_line(raw_text);
    }
}

// A formatted line under a template without regions. Where lines are final once built, a
// line that can hold no comment's open token and no lone quote, outside a comment and after
// a line written already, is formatted where it was read: the comment pass leaves it as it
// is, and every token of it is processed. Any other line is trimmed into the work line. A
// line inside a comment begins there, as its tokens will wrap it, also where it is empty.
void formatter::start_plain_line(std::string_view raw_text) {
    work_.start = comment_open ? line_start::comment : line_start::code;
    untracked_line_ = true;
    int first = first_nonblank(raw_text);
    if (first < 0) {
        work_line().clear();
        return;
    }
    std::size_t end = raw_text.size();
    while (is_white_space(static_cast<unsigned char>(raw_text[end - 1]))) {
        --end;
    }
    auto start = static_cast<std::size_t>(first);
    std::string_view text = text_part(raw_text, start, end - start);
    // Looked at once for the line, not for each piece that keywords cut from it.
    untracked_line_ = !tracked_.may_be_in(text);
    if (lines_direct_ && !write_held_line_ && !comment_open && untracked_line_) {
        work_direct_ = true;
        work_view_ = text;
        work_view_padded_ = raw_text.size() <= text_reader::padded_most;
        work_.reading.plain = true;
        work_.reading.code_end = text.size();
        return;
    }
    assign_with_room(work_line(), text);
}

// A line that is not formatted, under a template without regions: copied as it stands. Where
// lines are final once built, a line that holds no comment's open token, outside a comment
// and after a line written already, is copied from where it was read: it switches nothing.
void formatter::start_copied_line(std::string_view raw_text) {
    work_.start = line_start::verbatim;
    if (lines_direct_ && !write_held_line_ && !comment_open &&
        !tracked_.may_open_comment(raw_text)) {
        work_direct_ = true;
        work_view_ = raw_text;
        work_view_padded_ = raw_text.size() <= text_reader::padded_most;
        return;
    }
    assign_outside(work_line(), raw_text);
}

void formatter::enter_line_range() {
    std::int32_t line = source_line_number;
    in_range = start_line_ <= line && line <= stop_line_;
    if (line < start_line_) {
        range_change_ = start_line_;
    } else if (in_range && stop_line_ < std::numeric_limits<std::int32_t>::max()) {
        range_change_ = stop_line_ + 1;
    } else {
        range_change_ = 0;
    }
}

void formatter::held_line_pass() {
    bool formatted = formatted_mode();
    work_end_kept_ = !formatted;
    if (regions_used_) {
        // Blanks at the end of a copied line or of a literal that goes on are the text's own.
        work_end_kept_ = work_end_kept_ || work_.reading.ends_in_literal ||
                         (work_.start != line_start::code && work_.start != line_start::comment);
        region_line_pass();
    } else if (formatted) {
        comment_pass();
        if (!leading_comment && !comment_open) {
            keyword_pass();
        }
        fill_work();
        build_line();
    } else {
        fill_work();
        format_switch();
    }
    // A piece of a split line that a region line pass copied is written whole.
    fill_work();
    emit_held_line();
}

// With regions, every pass sees the code of the line only, and a line that goes on with
// what an earlier line left open keeps its text.
void formatter::region_line_pass() {
    if (!formatted_mode()) {
        region_switch_pass();
        return;
    }
    region_comment_pass();
    if (work_.start == line_start::verbatim || work_.start == line_start::heredoc) {
        return;
    }
    keyword_pass();
    fill_work();
    if (work_.start == line_start::code) {
        build_line();
    } else {
        // The code after a literal that ends here still ends or continues its statement.
        if (follows_statements_ && work_.start == line_start::literal) {
            follow_statement(0);
        }
        outdent_flag = false;
    }
}

void assign_with_room(std::string& line, std::string_view text) {
    // Room for the indentation, so that putting it in front moves the line within its
    // storage: a long line would otherwise stand in memory twice while it grows.
    constexpr std::size_t indentation_room = 256;
    std::size_t wanted = text.size() + indentation_room;
    if (line.capacity() < wanted) {
        line.reserve(wanted);
    }
    assign_outside(line, text);
}

}  // namespace pralo
