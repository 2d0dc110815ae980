#include "console/console_session.h"

namespace pralo {

namespace {

console_session* current = nullptr;

}  // namespace

console_session::console_session(terminal& display_)
    : display(display_), keyboard(display_, screen), messages(screen) {
    current = this;
}

console_session::~console_session() {
    if (current == this) {
        current = nullptr;
    }
}

console_session* active_session() {
    return current;
}

}  // namespace pralo
