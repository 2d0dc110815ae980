// The interactive program's part of a run: progress figures, the ESC test and the echo.
#pragma once

#include <functional>
#include <string_view>

#include "console/keyboard.h"
#include "console/screen_model.h"
#include "engine/run_console.h"

namespace pralo {

class screen_run_console : public run_console {
public:
    // `refresh` brings the real display up to date at a bounded rate; it may be empty.
    screen_run_console(screen_model& screen, keyboard& keys, std::function<void()> refresh = {})
        : screen_(screen), keys_(keys), refresh_(std::move(refresh)) {}

    void progress(double percent, double elapsed_seconds) override;
    bool interrupt_requested() override;
    void echo(std::string_view text) override;
    void finished(double elapsed_seconds) override;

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

    progress_field percent_{23};
    progress_field elapsed_{47};
    screen_model& screen_;
    keyboard& keys_;
    std::function<void()> refresh_;
};

}  // namespace pralo
