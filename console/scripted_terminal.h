// A display for tests: keys come from a script, draws are counted and kept.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "console/terminal.h"

namespace pralo {

class scripted_terminal : public terminal {
  public:
    explicit scripted_terminal(video_config config = {}) : config_(config) {}

    void press(int code) { script_.push_back(terminal_input{input_kind::key, code, -1}); }
    void press_extended(int scan_code);
    void type(std::string_view text);
    // The display takes a new size when the script reaches this point.
    void resize(video_config config);

    video_config config() const override { return config_; }
    void draw(const screen_model& screen, redraw extent) override;
    // Waiting on an empty script throws key_script_exhausted.
    terminal_input read_input(input_wait wait) override;
    void restore() override { ++restores_; }

    int draws() const { return draws_; }
    int whole_draws() const { return whole_draws_; }
    int restores() const { return restores_; }
    // The rows as last drawn, cut to the display's size.
    const std::vector<std::string>& shown() const { return shown_; }

  private:
    video_config config_;
    std::deque<terminal_input> script_;
    std::deque<video_config> sizes_;
    std::vector<std::string> shown_;
    int draws_ = 0;
    int whole_draws_ = 0;
    int restores_ = 0;
};

}  // namespace pralo
