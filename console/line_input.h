// A line typed at the cursor, with echo.
#pragma once

#include <cstddef>
#include <string>

#include "console/keyboard.h"
#include "console/screen_model.h"

namespace pralo {

// Reads keys until Enter and gives the line without its end. Characters past `capacity`
// are neither kept nor shown; Backspace takes back the last one; other control keys and
// function keys are ignored.
std::string get_line(screen_model& screen, keyboard& keys, std::size_t capacity);

}  // namespace pralo
