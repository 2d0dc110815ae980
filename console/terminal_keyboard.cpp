#include "console/terminal_keyboard.h"

#include <time.h>

#include <utility>

namespace pralo {

std::chrono::steady_clock::time_point coarse_clock_now() {
    timespec time{};
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &time) != 0) {
        return std::chrono::steady_clock::now();
    }
    return std::chrono::steady_clock::time_point(std::chrono::seconds(time.tv_sec) +
                                                 std::chrono::nanoseconds(time.tv_nsec));
}

terminal_keyboard::terminal_keyboard(terminal& display, const screen_model& screen,
                                     clock_function clock)
    : display_(display), screen_(screen), clock_(std::move(clock)) {}

int terminal_keyboard::get_key() {
    while (waiting_.empty()) {
        refresh();
        take(display_.read_input(input_wait::yes));
    }
    int code = waiting_.front();
    waiting_.pop_front();
    return code;
}

bool terminal_keyboard::key_waiting() {
    if (!waiting_.empty()) {
        return true;
    }
    auto now = clock_();
    if (asked_once_ && now - last_ask_ < key_check_interval) {
        return false;
    }
    asked_once_ = true;
    last_ask_ = now;
    take(display_.read_input(input_wait::no));
    return !waiting_.empty();
}

namespace {

bool is_key(const terminal_input& input, int code) {
    return input.kind == input_kind::key && input.code == code && input.scan_code < 0;
}

// The bytes between the introducer of a control sequence and its final byte.
bool is_sequence_interior(const terminal_input& input) {
    return input.kind == input_kind::key && input.scan_code < 0 && input.code >= 0x20 &&
           input.code <= 0x3F;
}

bool is_sequence_final(const terminal_input& input) {
    return input.kind == input_kind::key && input.scan_code < 0 && input.code >= 0x40 &&
           input.code <= 0x7E;
}

}  // namespace

void terminal_keyboard::take(const terminal_input& input) {
    if (is_key(input, key::escape)) {
        take_escape();
    } else if (input.kind == input_kind::resize) {
        whole_redraw_ = true;
    } else if (input.kind == input_kind::key) {
        waiting_.push_back(input.code);
        if (input.scan_code >= 0) {
            waiting_.push_back(input.scan_code);
        }
    }
}

void terminal_keyboard::take_escape() {
    terminal_input next = next_in_sequence();
    if (next.kind == input_kind::none) {
        waiting_.push_back(key::escape);
    } else {
        skip_sequence(next);
    }
}

terminal_input terminal_keyboard::next_in_sequence() {
    for (;;) {
        terminal_input next = display_.read_input(input_wait::escape_delay);
        if (next.kind != input_kind::resize) {
            return next;
        }
        whole_redraw_ = true;
    }
}

// `first` is the key after the ESC: ESC [ opens a control sequence, ESC O one more key, and
// ESC ESC a sequence of its own after the first ESC (Alt and a cursor key in some terminals).
void terminal_keyboard::skip_sequence(const terminal_input& first) {
    if (is_key(first, '[')) {
        skip_control_sequence();
    } else if (is_key(first, 'O') || is_key(first, key::escape)) {
        terminal_input next = next_in_sequence();
        if (is_key(first, key::escape) && next.kind != input_kind::none) {
            skip_sequence(next);
        }
    }
}

void terminal_keyboard::skip_control_sequence() {
    for (;;) {
        terminal_input next = next_in_sequence();
        if (next.kind == input_kind::none || is_sequence_final(next)) {
            return;
        }
        if (!is_sequence_interior(next)) {
            // The sequence was cut short: what came instead is a key of its own.
            take(next);
            return;
        }
    }
}

void terminal_keyboard::refresh() {
    if (drawn_once_ && !whole_redraw_ && drawn_generation_ == screen_.generation()) {
        return;
    }
    display_.draw(screen_, whole_redraw_ ? redraw::whole : redraw::changes);
    drawn_once_ = true;
    whole_redraw_ = false;
    drawn_generation_ = screen_.generation();
    last_draw_ = clock_();
}

bool terminal_keyboard::refresh_due() const {
    return !drawn_once_ || clock_() - last_draw_ >= refresh_interval;
}

void terminal_keyboard::refresh_if_due() {
    if (refresh_due()) {
        refresh();
    }
}

}  // namespace pralo
