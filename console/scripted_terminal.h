// A display for tests: keys come from a script, draws are counted and kept.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "console/terminal.h"

namespace pralo {

// Whether a key reaches the program in the same burst as the key before it, as the bytes of an
// escape sequence do, or after a pause longer than the escape delay, as typed keys do.
enum class arrival { apart, with_previous };

class scripted_terminal : public terminal {
  public:
    explicit scripted_terminal(video_config config = {}) : config_(config) {}

    void press(int code, arrival when = arrival::apart);
    void press_extended(int scan_code, arrival when = arrival::apart);
    // A key the program has no code for, such as a character beyond one byte.
    void press_unmapped(arrival when = arrival::apart);
    // Each byte of `text` as one key, typed apart.
    void type(std::string_view text);
    // The bytes of `sequence` in one burst, as a terminal sends an escape sequence.
    void send(std::string_view sequence);
    // The display takes a new size when the script reaches this point.
    void resize(video_config config, arrival when = arrival::apart);

    video_config config() const override { return config_; }
    void draw(const screen_model& screen, redraw extent) override;
    // Waiting on an empty script throws key_script_exhausted. Within the escape delay, only
    // a key of the same burst arrives.
    terminal_input read_input(input_wait wait) override;
    void restore() override { ++restores_; }

    int draws() const { return draws_; }
    int whole_draws() const { return whole_draws_; }
    int restores() const { return restores_; }
    // The rows as last drawn, cut to the display's size.
    const std::vector<std::string>& shown() const { return shown_; }

  private:
    struct scripted_input {
        terminal_input input;
        arrival when = arrival::apart;
    };
    void add(terminal_input input, arrival when) { script_.push_back({input, when}); }

    video_config config_;
    std::deque<scripted_input> script_;
    std::deque<video_config> sizes_;
    std::vector<std::string> shown_;
    int draws_ = 0;
    int whole_draws_ = 0;
    int restores_ = 0;
};

}  // namespace pralo
