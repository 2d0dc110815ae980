// The program's one console: the screen, the keyboard and the terminal behind them.
#pragma once

#include "console/screen.h"
#include "console/screen_model.h"
#include "console/terminal.h"
#include "console/terminal_keyboard.h"

namespace pralo {

class console_session {
  public:
    // Becomes the session that abort_run ends; one at a time.
    explicit console_session(terminal& display);
    ~console_session();
    console_session(const console_session&) = delete;
    console_session& operator=(const console_session&) = delete;

    terminal& display;
    screen_model screen;
    terminal_keyboard keyboard;
    screen_messages messages;
};

// The session of the running program, or none.
console_session* active_session();

}  // namespace pralo
