// The start of the screen: display checks, saved names, command line and the first drawing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/field_texts.h"
#include "console/screen_model.h"
#include "console/terminal.h"

namespace pralo {

constexpr const char* title_line =
    "PRALO - Programmable Rule-driven Layout Organizer  Version " PRALO_VERSION;
constexpr const char* maker_line = "Written by the PRALO team";
constexpr const char* progress_line =
    "Percent Completed:    0       Elapsed Time:     0 Seconds     <^Q> = Abort ";

enum class setup_outcome { drawn, too_narrow, too_short };

struct setup_result {
    setup_outcome outcome = setup_outcome::drawn;
    std::int32_t frame_colour = 0;
};

// Takes the frame colour and up to three names from the arguments after the program name:
// a first argument that begins with a digit is the colour, the names follow it.
void take_arguments(const std::vector<std::string>& arguments, field_texts& fields,
                    std::int32_t& frame_colour);

// Draws the whole screen; on a display too small it writes only its reason and gives
// too_narrow or too_short, and the caller ends the run.
setup_result screen_setup(screen_model& screen, const video_config& video,
                          const std::vector<std::string>& arguments, field_texts& fields,
                          const std::string& names_path);

}  // namespace pralo
