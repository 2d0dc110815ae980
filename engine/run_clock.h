// The time of a run: elapsed seconds and the calendar text of the header block.
#pragma once

#include <ctime>
#include <string>

namespace pralo {

class run_clock {
  public:
    virtual ~run_clock() = default;
    // Seconds on a clock that only moves forward.
    virtual double now() = 0;
    // The current local time as calendar_text() gives it.
    virtual std::string time_text() = 0;
};

// The 24-character calendar form of a local time, in English whatever the locale,
// such as "Tue Jan 01 00:00:00 1970".
std::string calendar_text(std::time_t time);

class system_clock : public run_clock {
  public:
    double now() override;
    std::string time_text() override;
};

// A clock that only moves when told to.
class fixed_clock : public run_clock {
  public:
    explicit fixed_clock(std::string text = "Tue Jan 01 00:00:00 1970") : text_(std::move(text)) {}
    double now() override { return seconds; }
    std::string time_text() override { return text_; }

    double seconds = 0;

  private:
    std::string text_;
};

}  // namespace pralo
