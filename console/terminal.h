// The narrow interface to a real display and its keys.
#pragma once

#include "console/screen_model.h"

namespace pralo {

struct video_config {
    int rows = screen_rows;
    int columns = screen_columns;
    int colours = 16;
};

// `unmapped` is a key the program has no code for: it is thrown away, but it still counts as
// a key that follows an ESC.
enum class input_kind { none, key, resize, unmapped };

// One key as 1 or 2 codes (0 and a scan code for a function or cursor key), or a resize.
struct terminal_input {
    input_kind kind = input_kind::none;
    int code = 0;
    int scan_code = -1;
};

// `escape_delay`: wait as long as the keys of one escape sequence may lie apart.
enum class input_wait { no, yes, escape_delay };
enum class redraw { changes, whole };

class terminal {
  public:
    virtual ~terminal() = default;
    virtual video_config config() const = 0;
    // Shows the screen at the top left, cut to the display's size.
    virtual void draw(const screen_model& screen, redraw extent) = 0;
    virtual terminal_input read_input(input_wait wait) = 0;
    // Gives the display back as it was before the program; drawing after it is an error.
    virtual void restore() = 0;
};

}  // namespace pralo
