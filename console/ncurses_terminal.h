// The real display: a terminal driven through ncursesw.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <variant>

#include "console/terminal.h"

namespace pralo {

class ncurses_terminal : public terminal {
  public:
    // Takes over the terminal on standard input and output, or gives the reason it cannot.
    static std::variant<std::unique_ptr<ncurses_terminal>, std::string> open();
    ~ncurses_terminal() override;
    ncurses_terminal(const ncurses_terminal&) = delete;
    ncurses_terminal& operator=(const ncurses_terminal&) = delete;

    video_config config() const override;
    void draw(const screen_model& screen, redraw extent) override;
    terminal_input read_input(input_wait wait) override;
    void restore() override;

  private:
    ncurses_terminal() = default;
    int colour_pair(int foreground, int background);

    bool wide_characters_ = false;
    std::array<short, 256> pairs_{};
    short next_pair_ = 1;
};

}  // namespace pralo
