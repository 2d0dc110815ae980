#include "engine/formatter.h"

namespace pralo {

namespace {

std::size_t distance(std::size_t a, std::size_t b) {
    return a > b ? a - b : b - a;
}

}  // namespace

// Lines up the current token with the same token on the held line, by inserting blanks
// before whichever of the two stands further left.
void formatter::align_token(std::size_t prefix_length) {
    std::string_view token = scan_.token();
    if (align_buffer_.find(token) != std::string::npos) {
        return;
    }
    const align_entry* entry = rules_.find_align(token);
    if (entry == nullptr) {
        return;
    }
    align_buffer_.push_back(' ');
    align_buffer_.append(token);
    if (held_line.find(token) == std::string::npos ||
        (regions_used_ && held_.start != line_start::code)) {
        return;
    }
    std::size_t start = scan_.token_start();
    std::size_t column = prefix_length + start;
    auto range = static_cast<std::uint16_t>(entry->range);
    held_scan_.start(promotion::after_every_token);
    while (held_scan_.next(held_scan_text())) {
        bool partner = held_scan_.processed() && held_scan_.token() == token;
        std::size_t held_column = held_scan_.token_start();
        held_scan_.finish_token();
        if (!partner || distance(held_column, column) > range) {
            continue;
        }
        if (column < held_column) {
            std::size_t blanks = held_column - column;
            insert_work_blanks(start, blanks);
            scan_.position += blanks;
            return;
        }
        if (column > held_column) {
            insert_held_blanks(held_column, column - held_column);
        }
        return;
    }
}

}  // namespace pralo
