// The console's part of a run: progress, the interrupt key and the echo of emitted lines.
#pragma once

#include <string_view>

namespace pralo {

// Every call does nothing unless a console overrides it; a run without a screen uses it as is.
class run_console {
  public:
    virtual ~run_console() = default;
    // Asked once per run: without progress, neither progress() nor interrupt_requested() is
    // called and the clock is not read for every line.
    virtual bool wants_progress() const { return true; }
    // Once per line read from the source.
    virtual void progress(double /*percent*/, double /*elapsed_seconds*/) {}
    // Once per line read from the source, after progress(); true ends the run.
    virtual bool interrupt_requested() { return false; }
    // The "%4d : %s" text of each line written while formatting is on and in range; called
    // only when wants_echo() says so, since building the text costs time on every line.
    virtual void echo(std::string_view /*text*/) {}
    virtual bool wants_echo() const { return true; }
    // After the last line has been written, before the summary line.
    virtual void finished(double /*elapsed_seconds*/) {}
};

// A console that shows nothing and so spares the run the echo texts and the clock.
class silent_console : public run_console {
  public:
    bool wants_progress() const override { return false; }
    bool wants_echo() const override { return false; }
};

}  // namespace pralo
