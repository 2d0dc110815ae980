#include "engine/indent_detection.h"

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

indent_step_counter::indent_step_counter(const format_rules& rules)
    : rules_(rules), reader_(rules.regions) {}

void indent_step_counter::add_line(std::string_view line) {
    bool code = true;
    if (rules_.regions.used) {
        reader_.read(reading_, line, state_, mask_);
        code = reading_.start == line_start::code;
    }
    int width = leading_width(line);
    if (!code || width < 0) {
        return;
    }
    if (previous_ >= 0 && width > previous_ && width - previous_ <= widest) {
        ++counts_[static_cast<std::size_t>(width - previous_)];
    }
    previous_ = width;
}

void indent_step_counter::add_read_line(const text_reader& reader) {
    if (!reader.last_line_ended_crlf()) {
        add_line(reader.raw_text());
        return;
    }
    crlf_line_.assign(reader.raw_text());
    crlf_line_.push_back('\r');
    add_line(crlf_line_);
}

std::optional<std::int16_t> indent_step_counter::step() const {
    std::size_t best = 0;
    for (std::size_t step = 1; step < counts_.size(); ++step) {
        if (counts_[step] > counts_[best]) {
            best = step;
        }
    }
    if (counts_[best] == 0) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(best);
}

std::optional<std::int16_t> detect_indent_step(const format_rules& rules, text_reader& reader) {
    indent_step_counter counter(rules);
    while (reader.read_raw_line()) {
        counter.add_read_line(reader);
    }
    return counter.step();
}

}  // namespace pralo
