// The one way out of the program.
#pragma once

#include "console/keyboard.h"
#include "console/screen_model.h"

namespace pralo {

enum run_end_code { normal_end = 0, user_interrupt = 1, template_error = 2 };

constexpr int exit_normal = 0;
constexpr int exit_abnormal = 3;

// The return prompt, a key, then the screen blank in the start-up mode with the cursor
// shown. Gives the exit status: 0 for a normal end, 3 otherwise.
int end_run(screen_model& screen, keyboard& keys, int code);

// end_run on the active console session, then the terminal restored and the process ended;
// an abnormal end says so on standard error and leaves buffered file output unwritten.
[[noreturn]] void abort_run(int code);

}  // namespace pralo
