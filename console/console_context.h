// What the form and the utilities work with: the screen, the keys and the files.
#pragma once

#include "console/file_services.h"
#include "console/keyboard.h"
#include "console/screen_model.h"

namespace pralo {

struct console_context {
    screen_model& screen;
    keyboard& keys;
    file_services& files;
};

}  // namespace pralo
