// The system's clocks, for the figures and the header block of a run.
#pragma once

#include <ctime>
#include <string>

#include "engine/run_clock.h"

namespace pralo {

// The 24-character calendar form of a local time, in English whatever the locale,
// such as "Tue Jan 01 00:00:00 1970".
std::string calendar_text(std::time_t time);

class system_clock : public run_clock {
  public:
    double now() override;
    std::string time_text() override;
};

}  // namespace pralo
