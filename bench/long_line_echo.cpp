// Times the interactive program's echo of one long line into the message area, as a run
// shows the line it has just written: long_line_echo MEGABYTES... prints, per size, the
// seconds of one echo.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/screen.h"
#include "console/screen_model.h"

int main(int argc, char** argv) {
    for (int index = 1; index < argc; ++index) {
        auto bytes = static_cast<std::size_t>(std::atof(argv[index]) * 1e6);
        std::string line;
        line.reserve(bytes);
        while (line.size() < bytes) {
            line += "x = 1; ";
        }
        pralo::screen_model screen;
        screen.set_video_mode(pralo::video_mode::colour_text);
        pralo::draw_frame(screen, pralo::default_frame_colour);
        auto start = std::chrono::steady_clock::now();
        pralo::message_line(screen, line, pralo::colour::black, pralo::colour::bright_white);
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The last row shown, so that the work cannot be left out.
        std::printf("%s %.4f %c\n", argv[index], seconds, screen.row_text(24)[3]);
    }
}
