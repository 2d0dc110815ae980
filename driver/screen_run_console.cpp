#include "driver/screen_run_console.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "console/screen.h"

namespace pralo {

namespace {

constexpr std::size_t figure_room = screen_run_console::figure_room;
constexpr std::string_view elapsed_tail = " Seconds    <ESC> = Abort";

// "%*.0f" of `value` followed by `tail`, as snprintf writes it into figure_room bytes.
// snprintf costs more than the rest of a line's progress, so the common case, a whole
// number of at most 15 digits, is written by hand; nearbyint rounds as printf does, half
// to even in the current rounding mode.
std::string_view figure_text(char (&text)[figure_room], double value, int width,
                             std::string_view tail = "") {
    double rounded = std::nearbyint(value);
    if (!std::isfinite(rounded) || std::signbit(rounded) || rounded >= 1e15) {
        int length = std::snprintf(text, figure_room, "%*.0f%.*s", width, value,
                                   static_cast<int>(tail.size()), tail.data());
        return std::string_view(
            text, std::min(static_cast<std::size_t>(std::max(length, 0)), figure_room - 1));
    }
    char digits[24];
    auto converted = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(rounded));
    auto count = static_cast<std::size_t>(converted.ptr - digits);
    auto wanted = static_cast<std::size_t>(width);
    std::size_t padding = count < wanted ? wanted - count : 0;
    std::memset(text, ' ', padding);
    std::memcpy(text + padding, digits, count);
    std::memcpy(text + padding + count, tail.data(), tail.size());
    return std::string_view(text, padding + count + tail.size());
}

}  // namespace

// Most lines change neither figure, and then the row is left as it stands.
void screen_run_console::progress(double percent, double elapsed_seconds) {
    char text[figure_room];
    percent_.show(screen_, figure_text(text, percent, 3));
    elapsed_.show(screen_, figure_text(text, elapsed_seconds, 5, elapsed_tail));
    screen_.set_text_position(24, 78);
    if (display_.due && display_.due()) {
        flush_echoes();
        display_.refresh();
    }
}

// Writing the same text again would change no cell when the whole screen is the window and
// the cells still hold what the last write left there.
void screen_run_console::progress_field::show(screen_model& screen, std::string_view text) {
    static_assert(std::has_unique_object_representations_v<screen_cell>);
    bool whole_screen = screen.window() == text_window{};
    const screen_cell* shown = &screen.cell(progress_row, column_);
    if (whole_screen && text == std::string_view(text_, length_) &&
        std::memcmp(cells_, shown, length_ * sizeof(screen_cell)) == 0) {
        return;
    }
    print_at(screen, text, progress_row, column_, colour::black, colour::bright_white);
    length_ = 0;
    if (whole_screen && column_ + static_cast<int>(text.size()) - 1 <= screen_columns) {
        std::memcpy(text_, text.data(), text.size());
        std::memcpy(cells_, shown, text.size() * sizeof(screen_cell));
        length_ = text.size();
    }
}

bool screen_run_console::interrupt_requested() {
    if (!keys_.key_waiting()) {
        return false;
    }
    flush_echoes();
    // Only the character code counts, its top bit cleared; every other key is thrown away.
    return (keys_.get_key() & 0x7F) == key::escape;
}

void screen_run_console::echo(std::string_view text) {
    echoes_[next_echo_].assign(text);
    next_echo_ = (next_echo_ + 1) % message_rows;
    pending_echoes_ = std::min(pending_echoes_ + 1, message_rows);
}

void screen_run_console::flush_echoes() {
    for (std::size_t i = message_rows - pending_echoes_; i < message_rows; ++i) {
        const std::string& text = echoes_[(next_echo_ + i) % message_rows];
        message_line(screen_, text, colour::black, colour::bright_white);
    }
    pending_echoes_ = 0;
    // Each message leaves the whole screen as the window and the position at (24, 78), as
    // the progress figures do, so the order of the two kinds of writing does not matter.
}

void screen_run_console::finished(double elapsed_seconds) {
    flush_echoes();
    char text[96];
    std::snprintf(text, sizeof text,
                  "Percent Completed:  100       Elapsed Time: %5.0f Seconds    <ESC> = Abort",
                  elapsed_seconds);
    print_at(screen_, text, progress_row, 3, colour::black, colour::bright_white);
}

}  // namespace pralo
