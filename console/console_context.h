// What the form and the utilities work with: the screen, the keys and the files.
#pragma once

#include "console/keyboard.h"
#include "console/screen_model.h"
#include "files/file_services.h"

namespace pralo {

struct console_context {
    screen_model& screen;
    keyboard& keys;
    file_services& files;
};

}  // namespace pralo
