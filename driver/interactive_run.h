// The interactive program's run, from the template phase to the replacement of the source.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "console/keyboard.h"
#include "console/screen_model.h"
#include "driver/screen_run_console.h"
#include "engine/output.h"
#include "engine/run_clock.h"
#include "files/file_services.h"
#include "files/replace_file.h"
#include "rules/text_reader.h"

namespace pralo {

// What the entry form leaves for the run.
struct run_request {
    std::string source_name;
    std::string template_name;
    std::string output_name;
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
};

// A run that formats its source in place: the checked source and the new text's file.
struct in_place_run {
    in_place_source& source;
    pending_file& formatted;
};

// How the run ends: the code for abort_run.
enum class run_end { normal, interrupted, template_failed, failed };

struct run_context {
    screen_model& screen;
    keyboard& keys;
    display_refresh display;
    run_clock& clock;
    file_services& files;
    in_place_run* in_place = nullptr;  // none for a run with a named output file
};

run_end interactive_run(const run_request& request, run_files& files, run_context& context);

}  // namespace pralo
