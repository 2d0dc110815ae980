// The indent step a source uses most: the most common increase of indentation from one code
// line to the next, as editors detect it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/region_reader.h"
#include "rules/format_rules.h"
#include "rules/text_reader.h"

namespace pralo {

// The step of lines given one by one, so that a text need not be held whole for it. Lines
// that begin inside a comment, a literal or a verbatim region of the rules do not count.
class indent_step_counter {
  public:
    explicit indent_step_counter(const format_rules& rules);
    // The next line, without its LF.
    void add_line(std::string_view line);
    // The line `reader` read last, as a text held whole gives it: with the CR of a CR LF end,
    // which decides whether a backslash before it continues a preprocessor line.
    void add_read_line(const text_reader& reader);
    // None when no line is indented further than the one before it.
    std::optional<std::int16_t> step() const;

  private:
    static constexpr int widest = 16;
    const format_rules& rules_;
    region_reader reader_;
    region_state state_;
    std::string mask_;
    line_reading reading_;
    std::string crlf_line_;  // for add_read_line
    std::array<int, widest + 1> counts_{};
    int previous_ = -1;
};

// The step of the lines `reader` reads, to its end; see reader.failed() after.
std::optional<std::int16_t> detect_indent_step(const format_rules& rules, text_reader& reader);

}  // namespace pralo
