// Keys as the program reads them: one byte, or 0 followed by a scan code.
#pragma once

#include <deque>
#include <stdexcept>
#include <string_view>

namespace pralo {

namespace key {
constexpr int extended = 0;
constexpr int ctrl_a = 1;
constexpr int backspace = 8;
constexpr int tab = 9;
constexpr int line_feed = 10;
constexpr int enter = 13;
constexpr int ctrl_q = 17;
constexpr int escape = 27;
}  // namespace key

// The second code of a function or cursor key.
namespace scan {
constexpr int f1 = 0x3B;
constexpr int f2 = 0x3C;
constexpr int f3 = 0x3D;
constexpr int f4 = 0x3E;
constexpr int f5 = 0x3F;
constexpr int f6 = 0x40;
constexpr int f7 = 0x41;
constexpr int f8 = 0x42;
constexpr int f9 = 0x43;
constexpr int f10 = 0x44;
constexpr int home = 0x47;
constexpr int up = 0x48;
constexpr int page_up = 0x49;
constexpr int left = 0x4B;
constexpr int right = 0x4D;
constexpr int end = 0x4F;
constexpr int down = 0x50;
constexpr int page_down = 0x51;
constexpr int insert = 0x52;
constexpr int delete_key = 0x53;
}  // namespace scan

class keyboard {
  public:
    virtual ~keyboard() = default;
    // Waits for the next code, 0 to 255, without echo.
    virtual int get_key() = 0;
    // True when a code is waiting; the code stays waiting.
    virtual bool key_waiting() = 0;
};

// Thrown by scripted_keyboard when a test's script has no key left to give.
class key_script_exhausted : public std::runtime_error {
  public:
    key_script_exhausted() : std::runtime_error("the key script has no key left") {}
};

// Gives the keys of a script, in order.
class scripted_keyboard : public keyboard {
  public:
    void press(int code) { keys_.push_back(code); }
    void press_extended(int scan_code);
    // Each byte of `text` as one key.
    void type(std::string_view text);

    int get_key() override;
    bool key_waiting() override { return !keys_.empty(); }
    std::size_t keys_left() const { return keys_.size(); }

  private:
    std::deque<int> keys_;
};

}  // namespace pralo
