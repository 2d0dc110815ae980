// The interactive program's part of a run: progress figures, the ESC test and the echo.
#pragma once

#include <functional>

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

private:
    screen_model& screen_;
    keyboard& keys_;
    std::function<void()> refresh_;
};

}  // namespace pralo
