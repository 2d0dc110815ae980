// The interactive program's part of a run: progress figures, the ESC test and the echo.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "console/keyboard.h"
#include "console/screen_model.h"
#include "engine/run_console.h"

namespace pralo {

// The real display, drawn from the screen at a bounded rate.
struct display_refresh {
    std::function<bool()> due;      // whether a draw would happen now
    std::function<void()> refresh;  // draws what changed
};

// Echoed lines reach the message area when someone can see them: before the display is
// drawn, before a key is read, and at the end of the run (flush_echoes). Since every message
// scrolls the area at least once, only the last eight decide what it shows, so the lines in
// between are never written: the area ends exactly as if each had been.
class screen_run_console : public run_console {
  public:
    screen_run_console(screen_model& screen, keyboard& keys, display_refresh display = {})
        : screen_(screen), keys_(keys), display_(std::move(display)) {}

    void progress(double percent, double elapsed_seconds) override;
    bool interrupt_requested() override;
    void echo(std::string_view text) override;
    void finished(double elapsed_seconds) override;
    // Writes the echoed lines not yet written to the message area.
    void flush_echoes();

    static constexpr int progress_row = 13;
    // Room for a figure's text, as printf would be given it.
    static constexpr std::size_t figure_room = 64;

  private:
    // One figure's text on the progress row, and what writing it last left in the cells.
    class progress_field {
      public:
        explicit progress_field(int column) : column_(column) {}
        void show(screen_model& screen, std::string_view text);

      private:
        int column_;
        char text_[figure_room] = {};
        std::size_t length_ = 0;
        screen_cell cells_[figure_room];
    };

    static constexpr std::size_t message_rows = 8;

    progress_field percent_{23};
    progress_field elapsed_{47};
    screen_model& screen_;
    keyboard& keys_;
    display_refresh display_;
    std::array<std::string, message_rows> echoes_;
    std::size_t next_echo_ = 0;
    std::size_t pending_echoes_ = 0;
};

}  // namespace pralo
