// The time of a run: elapsed seconds and the calendar text of the header block.
#pragma once

#include <string>

namespace pralo {

class run_clock {
  public:
    virtual ~run_clock() = default;
    // Seconds on a clock that only moves forward.
    virtual double now() = 0;
    // The current local time in the 24-character form "Tue Jan 01 00:00:00 1970".
    virtual std::string time_text() = 0;
};

}  // namespace pralo
