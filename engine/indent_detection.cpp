#include "engine/indent_detection.h"

#include <array>

#include "engine/region_reader.h"

namespace pralo {

namespace {

// The leading columns of `line`, a TAB going on to the next multiple of 8; -1 when blank.
int leading_width(std::string_view line) {
    int width = 0;
    for (char c : line) {
        if (c == ' ') {
            ++width;
        } else if (c == '\t') {
            width = (width / 8 + 1) * 8;
        } else if (c == '\r' || c == '\f' || c == '\v') {
            continue;
        } else {
            return width;
        }
    }
    return -1;
}

}  // namespace

std::optional<std::int16_t> detect_indent_step(const format_rules& rules, std::string_view text) {
    constexpr int widest = 16;
    std::array<int, widest + 1> counts{};
    region_reader reader(rules.regions);
    region_state state;
    std::string mask;
    line_reading reading;
    int previous = -1;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        bool code = true;
        if (rules.regions.used) {
            reader.read(reading, line, state, mask);
            code = reading.start == line_start::code;
        }
        int width = leading_width(line);
        if (!code || width < 0) {
            continue;
        }
        if (previous >= 0 && width > previous && width - previous <= widest) {
            ++counts[static_cast<std::size_t>(width - previous)];
        }
        previous = width;
    }
    std::size_t best = 0;
    for (std::size_t step = 1; step < counts.size(); ++step) {
        if (counts[step] > counts[best]) {
            best = step;
        }
    }
    if (counts[best] == 0) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(best);
}

}  // namespace pralo
