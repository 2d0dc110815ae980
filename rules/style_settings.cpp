#include "rules/style_settings.h"

#include <charconv>
#include <tuple>

namespace pralo {

bool style_overrides::operator<(const style_overrides& other) const {
    auto tied = [](const style_overrides& o) {
        return std::make_tuple(o.indent_step.value_or(-1), o.detect_indent,
                               o.bracket ? static_cast<int>(*o.bracket) : -1,
                               o.label ? static_cast<int>(*o.label) : -1);
    };
    return tied(*this) < tied(other);
}

std::optional<bracket_style> bracket_style_named(std::string_view text) {
    if (text == "align") {
        return bracket_style::align;
    }
    if (text == "step") {
        return bracket_style::step;
    }
    return std::nullopt;
}

std::optional<label_style> label_style_named(std::string_view text) {
    if (text == "in") {
        return label_style::in;
    }
    if (text == "out") {
        return label_style::out;
    }
    return std::nullopt;
}

bool read_indent_step(std::string_view text, style_overrides& overrides) {
    if (text == "auto") {
        overrides.detect_indent = true;
        return true;
    }
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > 80) {
        return false;
    }
    overrides.indent_step = static_cast<std::int16_t>(value);
    overrides.detect_indent = false;
    return true;
}

}  // namespace pralo
