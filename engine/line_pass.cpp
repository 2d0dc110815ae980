#include "engine/formatter.h"
#include "rules/scan.h"
#include "rules/text_reader.h"

namespace pralo {

formatter::formatter(const format_rules& rules, line_writer& out, run_console& console,
                     std::int16_t start_indent, first_emission first, formatted_ends ends)
    : current_indent(start_indent),
      rules_(rules),
      out_(out),
      console_(console),
      scan_(rules),
      held_scan_(rules),
      keywords_(rules),
      write_held_line_(first == first_emission::written),
      trim_ends_(ends == formatted_ends::trimmed),
      echo_wanted_(console.wants_echo()) {
    for (const align_entry& entry : rules.align_list) {
        align_starts_.add(entry.text);
    }
    for (const block_entry& entry : rules.block_list) {
        block_starts_.add_either_case(entry.text);
    }
}

bool formatter::take_carried_line() {
    std::string& slot = !carry_line.empty() ? carry_line : carry_rest;
    if (slot.empty()) {
        return false;
    }
    int start = first_nonblank(slot);
    if (start < 0) {
        work_line.clear();
    } else {
        work_line.assign(slot, static_cast<std::size_t>(start));
    }
    slot.clear();
    return true;
}

void formatter::start_source_line(std::string_view raw_text, std::int32_t start_line,
                                  std::int32_t stop_line) {
    ++source_line_number;
    in_range = start_line <= source_line_number && source_line_number <= stop_line;
    if (formatted_mode()) {
        normalise_line(raw_text, work_line);
    } else {
        work_line.assign(raw_text);
    }
}

void formatter::line_pass() {
    bool formatted = formatted_mode();
    work_end_kept_ = !formatted;
    if (formatted) {
        comment_pass();
        if (!leading_comment && !comment_open) {
            keyword_pass();
        }
        build_line();
    } else {
        format_switch();
    }
    emit_held_line();
}

}  // namespace pralo
