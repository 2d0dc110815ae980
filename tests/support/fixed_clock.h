// A clock that only moves when told to.
#pragma once

#include <string>

#include "engine/run_clock.h"

namespace pralo {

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
