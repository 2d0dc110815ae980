// The keyboard of a terminal, which also keeps the terminal up to date with the screen.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>

#include "console/keyboard.h"
#include "console/terminal.h"

namespace pralo {

// The monotonic clock as the kernel keeps it at each tick (a few milliseconds): several times
// cheaper to read than steady_clock, which matters at two reads per formatted line.
std::chrono::steady_clock::time_point coarse_clock_now();

class terminal_keyboard : public keyboard {
  public:
    using clock_function = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::milliseconds refresh_interval{20};
    // How long a key typed during a run may wait before key_waiting() sees it, give or take
    // a tick of the coarse clock.
    static constexpr std::chrono::milliseconds key_check_interval{5};

    terminal_keyboard(terminal& display, const screen_model& screen,
                      clock_function clock = coarse_clock_now);

    // Draws the screen first, so that the user sees what the program waits on. ESC comes only
    // from a lone ESC: one that a key follows within the escape delay begins a sequence (an
    // Alt key, or a key the terminal library does not know), which is thrown away as a whole.
    int get_key() override;
    // Never draws, and asks the terminal at most once per key_check_interval: it is called
    // once per formatted line.
    bool key_waiting() override;

    // Draws what changed since the last draw.
    void refresh();
    // True unless the last draw is less than refresh_interval ago.
    bool refresh_due() const;
    // refresh(), when it is due.
    void refresh_if_due();

  private:
    void take(const terminal_input& input);
    void take_escape();
    // The next key within the escape delay; a resize meanwhile is noted, not returned.
    terminal_input next_in_sequence();
    void skip_sequence(const terminal_input& first);
    void skip_control_sequence();

    terminal& display_;
    const screen_model& screen_;
    clock_function clock_;
    std::deque<int> waiting_;
    bool asked_once_ = false;
    std::chrono::steady_clock::time_point last_ask_{};
    bool drawn_once_ = false;
    bool whole_redraw_ = true;
    std::uint64_t drawn_generation_ = 0;
    std::chrono::steady_clock::time_point last_draw_{};
};

}  // namespace pralo
