// Reading templates and formatting texts for the engine's tests.
#pragma once

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "rules/rules.h"
#include "support/fixed_clock.h"

namespace pralo::testing {

inline format_rules rules_from(const std::string& template_text) {
    format_rules rules;
    string_source source(template_text);
    text_reader reader(source);
    null_messages warnings;
    auto error = read_template(reader, rules, warnings);
    EXPECT_FALSE(error.has_value()) << (error ? error->messages.front() : "");
    return rules;
}

// `lines` lines of fewer than `most_pieces` pieces each, drawn at random: small texts on which
// two ways of formatting must agree.
inline std::string random_lines(const std::vector<std::string>& pieces, std::mt19937& random,
                                int lines, std::size_t most_pieces) {
    std::string text;
    for (int line = 0; line < lines; ++line) {
        std::size_t length = random() % most_pieces;
        for (std::size_t i = 0; i < length; ++i) {
            text += pieces[random() % pieces.size()];
        }
        text += "\n";
    }
    return text;
}

// Lines joined, each followed by a line feed.
inline std::string lines_of(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

// The formatted text alone: no header block, no empty first line, no summary line.
inline std::string format_text(const format_rules& rules, const std::string& input,
                               run_settings settings = {}) {
    settings.header = false;
    string_source source(input);
    text_reader reader(source);
    string_sink out;
    run_console console;
    fixed_clock clock;
    run_report report = format_source(rules, reader, input.size(), out, settings, console, clock);
    EXPECT_EQ(report.result, run_result::done);
    return out.text;
}

inline void expect_formats(const std::string& template_text, const std::vector<std::string>& input,
                           const std::vector<std::string>& expected, run_settings settings = {}) {
    EXPECT_EQ(format_text(rules_from(template_text), lines_of(input), settings),
              lines_of(expected));
}

// Keeps what a run shows, and asks for an interrupt at a chosen source line.
class recording_console : public run_console {
  public:
    void progress(double percent, double elapsed_seconds) override {
        percents.push_back(percent);
        elapsed.push_back(elapsed_seconds);
    }
    bool interrupt_requested() override {
        return static_cast<int>(percents.size()) == interrupt_at_line;
    }
    void echo(std::string_view text) override { echoes.emplace_back(text); }
    void finished(double elapsed_seconds) override { finished_after.push_back(elapsed_seconds); }

    int interrupt_at_line = -1;
    std::vector<double> percents;
    std::vector<double> elapsed;
    std::vector<std::string> echoes;
    std::vector<double> finished_after;
};

}  // namespace pralo::testing
