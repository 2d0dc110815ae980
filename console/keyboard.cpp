#include "console/keyboard.h"

namespace pralo {

void scripted_keyboard::press_extended(int scan_code) {
    keys_.push_back(key::extended);
    keys_.push_back(scan_code);
}

void scripted_keyboard::type(std::string_view text) {
    for (char c : text) {
        keys_.push_back(static_cast<unsigned char>(c));
    }
}

int scripted_keyboard::get_key() {
    if (keys_.empty()) {
        throw key_script_exhausted();
    }
    int code = keys_.front();
    keys_.pop_front();
    return code;
}

}  // namespace pralo
