// The interactive program's run, from the template phase to the replacement of the source.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "console/keyboard.h"
#include "console/screen_model.h"
#include "driver/replacement_files.h"
#include "driver/screen_run_console.h"
#include "engine/output.h"
#include "engine/run_clock.h"
#include "rules/text_reader.h"

namespace pralo {

// What the entry form leaves for the run.
struct run_request {
    std::string source_name;
    std::string template_name;
    std::string output_name;
    bool temporary_output = false;
    std::int32_t start_line = 1;
    std::int32_t stop_line = 9999;
    std::int16_t start_indent = 0;
};

// The open files of a run. The output is closed by the run: `close_output` gives false when
// the last of the text could not be written.
struct run_files {
    text_reader& source;
    text_reader& template_text;
    output_sink& output;
    std::function<bool()> close_output;
    // Removes a temporary output that must not take the source's place.
    std::function<void()> discard_output;
};

// How the run ends: the code for abort_run.
enum class run_end { normal, interrupted, template_failed, failed };

struct run_context {
    screen_model& screen;
    keyboard& keys;
    display_refresh display;
    run_clock& clock;
    replacement_files& files;
};

run_end interactive_run(const run_request& request, run_files& files, run_context& context);

}  // namespace pralo
