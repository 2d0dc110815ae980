#include <limits>

#include "engine/formatter.h"
#include "engine/region_line.h"
#include "engine/text_part.h"
#include "rules/scan.h"
#include "rules/text_reader.h"

namespace pralo {

namespace {

// Whether every keyword begins as a word does, not as a delimiter.
bool no_keyword_delimiters(const byte_classes& classes, const keyword_filter& keywords) {
    for (int c = 0; c < 256; ++c) {
        auto byte = static_cast<char>(c);
        if (keywords.begins_keyword(byte) && classes.begins_delimiter(byte)) {
            return false;
        }
    }
    return true;
}

bool may_break_lines(const format_rules& rules) {
    constexpr std::uint16_t breaks = action_cr | action_ca | action_cb;
    for (const auto& bucket : rules.keyword_table) {
        for (const keyword_entry& entry : bucket) {
            if (((entry.actions | entry.first_actions) & breaks) != 0) {
                return true;
            }
        }
    }
    return false;
}

// The texts that open a block: those at even places of the list.
std::vector<std::string> block_opens_of(const std::vector<block_entry>& blocks) {
    std::vector<std::string> opens;
    for (std::size_t i = 0; i < blocks.size(); i += 2) {
        opens.push_back(blocks[i].text);
    }
    return opens;
}

}  // namespace

formatter::formatter(const format_rules& rules, line_writer& out, run_console& console,
                     std::int16_t start_indent, first_emission first, formatted_ends ends)
    : current_indent(start_indent),
      rules_(rules),
      out_(out),
      console_(console),
      scan_(rules),
      held_scan_(rules),
      keywords_(rules),
#if defined(__SSE2__)
      keywords_in_words_(scan_.classes().words_by_masks() &&
                         no_keyword_delimiters(scan_.classes(), keywords_)),
#else
      keywords_in_words_(false),
#endif
      keyword_walk_(choose_keyword_walk(keywords_, scan_, keywords_in_words_)),
      regions_used_(rules.regions.used),
      held_mask_used_(!regions_used_ || !rules.align_list.empty() || rules.comment_column != -1 ||
                      !rules.style.group_align.empty()),
      indent_deferred_(rules.align_list.empty() && (rules.comment_column == -1 || regions_used_) &&
                       rules.style.group_align.empty() && !console.wants_echo()),
      lines_direct_(indent_deferred_ && regions_used_ && rules.comment_case == 0 &&
                    !console.wants_progress() && !may_break_lines(rules)),
      regions_(rules.regions),
      follows_statements_(rules.style.follows_lines()),
      statement_ends_(rules.style.statement_ends),
      continue_tokens_(rules.style.continue_tokens),
      body_openers_(rules.style.body_openers),
      conditions_(rules.style.conditions),
      sections_(rules.style.sections),
      block_opens_(block_opens_of(rules.block_list)),
      block_openers_(block_opens_),
      direct_follow_(choose_direct_follow()),
      labels_in_(rules.style.label == label_style::in),
      groups_aligned_(!rules.style.group_align.empty()),
      write_held_line_(first == first_emission::written),
      trim_ends_(ends == formatted_ends::trimmed),
      echo_wanted_(console.wants_echo()),
      align_(rules.align_list),
      carry_(rules) {
    // Where lines are final once built, only the comment column reads a line's comment in
    // its mask (to find where it moves it); without one, nothing reads past the code.
    if (lines_direct_ && rules.comment_column == -1) {
        regions_.read_code_only();
    }
    for (const align_entry& entry : rules.align_list) {
        align_starts_.add(entry.text);
    }
    for (std::size_t i = 0; i < rules.style.group_align.size(); ++i) {
        group_tokens_.add(rules.style.group_align[i], i);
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
        trim_line(raw_text, work_line());
    } else {
        assign_outside(work_line(), raw_text);
    }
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

void trim_line(std::string_view raw, std::string& line) {
    int start = first_nonblank(raw);
    if (start < 0) {
        line.clear();
        return;
    }
    std::size_t end = raw.size();
    while (is_white_space(static_cast<unsigned char>(raw[end - 1]))) {
        --end;
    }
    assign_with_room(line, text_part(raw, static_cast<std::size_t>(start),
                                     end - static_cast<std::size_t>(start)));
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
