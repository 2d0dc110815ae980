#include "engine/run.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine_fixture.h"

namespace pralo {
namespace {

using testing::expect_formats;
using testing::format_text;
using testing::lines_of;
using testing::recording_console;
using testing::rules_from;

const std::string c_like = "DELIMITERS:\n;\n\nCOMMENTS:\n/* */\n\nKEYWORDS:\nbegin CR\n\n";

// A console whose clock moves three seconds for every line read.
class ticking_console : public recording_console {
  public:
    explicit ticking_console(fixed_clock& clock) : clock_(clock) {}
    void progress(double percent, double elapsed_seconds) override {
        recording_console::progress(percent, elapsed_seconds);
        clock_.seconds += 3;
    }

  private:
    fixed_clock& clock_;
};

struct run_outcome {
    run_report report;
    std::string output;
    recording_console console;
};

run_outcome run(const std::string& template_text, byte_source& source, std::uint64_t size,
                output_sink* sink = nullptr, run_settings settings = {},
                int interrupt_at_line = -1) {
    format_rules rules = rules_from(template_text);
    text_reader reader(source);
    string_sink text;
    fixed_clock clock;
    clock.seconds = 100;
    ticking_console console(clock);
    console.interrupt_at_line = interrupt_at_line;
    run_outcome outcome{};
    outcome.report = format_source(rules, reader, size, sink != nullptr ? *sink : text, settings,
                                   console, clock);
    outcome.output = text.text;
    outcome.console = console;
    return outcome;
}

run_outcome run(const std::string& template_text, const std::string& input,
                run_settings settings = {}, int interrupt_at_line = -1) {
    string_source source(input);
    return run(template_text, source, input.size(), nullptr, settings, interrupt_at_line);
}

run_settings named_settings() {
    run_settings settings;
    settings.source_name = "prog.pas";
    settings.template_name = "pascal.tpl";
    settings.modification_time = "Mon Feb 03 04:05:06 2020";
    return settings;
}

const std::string header =
    "/*\n"
    "Filename ............. : prog.pas\n"
    "Modification Time .... : Mon Feb 03 04:05:06 2020 \n"
    "Template File ........ : pascal.tpl\n"
    "Format Time .......... : Tue Jan 01 00:00:00 1970\n"
    "*/\n"
    "\n";

TEST(format_source, frames_the_lines_with_the_header_block_and_the_summary_line) {
    run_outcome outcome = run(c_like, "  a\nb\n", named_settings());
    EXPECT_EQ(outcome.output, header + "\na\nb\n/* Time required for formatting: 6 Seconds */\n");
    EXPECT_EQ(outcome.report.result, run_result::done);
    EXPECT_EQ(outcome.report.elapsed_seconds, 6);
    EXPECT_EQ(outcome.report.source_lines, 2);
    EXPECT_EQ(outcome.console.elapsed, (std::vector<double>{0, 3}));
    EXPECT_EQ(outcome.console.finished_after, std::vector<double>{6});
}

TEST(format_source, writes_header_empty_line_and_summary_for_an_empty_source) {
    run_outcome outcome = run(c_like, "", named_settings());
    EXPECT_EQ(outcome.output, header + "\n/* Time required for formatting: 0 Seconds */\n");
    EXPECT_EQ(outcome.report.source_lines, 0);
    EXPECT_TRUE(outcome.console.percents.empty());
    run_settings bare;
    bare.header = false;
    EXPECT_EQ(run(c_like, "", bare).output, "");
}

TEST(format_source, ends_after_a_last_line_without_a_line_end_and_its_carried_parts) {
    format_rules rules = rules_from(c_like);
    EXPECT_EQ(format_text(rules, "a\n  b"), "a\nb\n");
    EXPECT_EQ(format_text(rules, "a\nx begin y"), "a\nx \nbegin\ny\n");
}

TEST(format_source, ends_every_line_in_cr_lf_when_the_first_line_does) {
    run_outcome outcome = run(c_like, "  a\r\nb\nc begin d\r\n", named_settings());
    std::string expected =
        header + "\na\nb\nc \nbegin\nd\n/* Time required for formatting: 9 Seconds */\n";
    std::string with_cr;
    for (char c : expected) {
        with_cr += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    EXPECT_EQ(outcome.output, with_cr);
    EXPECT_EQ(format_text(rules_from(c_like), "a\nb\r\n"), "a\nb\n");
}

TEST(format_source, numbers_and_ranges_lines_beyond_sixteen_bits) {
    std::string input;
    for (int i = 0; i < 40000; ++i) {
        input += "  x\n";
    }
    run_settings settings;
    settings.start_line = 32770;
    settings.stop_line = 32772;
    run_outcome outcome = run(c_like, input, settings);
    EXPECT_EQ(outcome.report.source_lines, 40000);
    std::vector<std::string> echoes = {"32769 :   x", "32770 : x", "32771 : x"};
    EXPECT_EQ(outcome.console.echoes, echoes);
    EXPECT_EQ(std::count(outcome.output.begin(), outcome.output.end(), '\n'), 7 + 1 + 40000 + 1);
    EXPECT_NE(outcome.output.find("  x\nx\nx\nx\n  x\n"), std::string::npos);
}

TEST(format_source, shows_progress_once_per_source_line) {
    run_outcome outcome = run(c_like, "ab\na begin b\n");
    std::vector<double> percents = outcome.console.percents;
    ASSERT_EQ(percents.size(), 2u);
    EXPECT_DOUBLE_EQ(percents[0], 4.0 / 13.0 * 100.0);
    EXPECT_DOUBLE_EQ(percents[1], 15.0 / 13.0 * 100.0);
    EXPECT_EQ(run(c_like, "a\n", {}, -1).console.percents.size(), 1u);
}

TEST(format_source, stops_at_an_interrupt_and_keeps_what_was_written) {
    run_outcome outcome = run(c_like, "l1\nl2\nl3\nl4\n", named_settings(), 3);
    EXPECT_EQ(outcome.report.result, run_result::interrupted);
    EXPECT_EQ(outcome.report.source_lines, 3);
    EXPECT_EQ(outcome.output, header + "\nl1\n");
}

// Gives its text, then fails.
class failing_after_source : public byte_source {
  public:
    explicit failing_after_source(std::string text) : text_(std::move(text)) {}
    std::ptrdiff_t read(char* buffer, std::size_t size) override {
        if (done_) {
            return -1;
        }
        done_ = true;
        std::size_t count = std::min(size, text_.size());
        text_.copy(buffer, count);
        return static_cast<std::ptrdiff_t>(count);
    }

  private:
    std::string text_;
    bool done_ = false;
};

TEST(format_source, stops_without_last_line_and_summary_on_a_read_error) {
    failing_after_source source("a\nb\n");
    run_outcome outcome = run(c_like, source, 4, nullptr, named_settings());
    EXPECT_EQ(outcome.report.result, run_result::read_failed);
    EXPECT_EQ(outcome.output, header + "\na\n");
}

// Accepts a number of writes, then refuses every one.
class refusing_sink : public output_sink {
  public:
    explicit refusing_sink(int accepted) : accepted_(accepted) {}
    bool write(std::string_view bytes) override {
        if (accepted_-- <= 0) {
            return false;
        }
        text.append(bytes);
        return true;
    }
    std::string text;

  private:
    int accepted_;
};

TEST(format_source, ends_the_run_at_a_failed_write) {
    std::string input;
    for (int i = 0; i < 100000; ++i) {
        input += "line\n";
    }
    for (int accepted : {0, 1}) {
        string_source source(input);
        refusing_sink sink(accepted);
        run_outcome outcome = run(c_like, source, input.size(), &sink);
        EXPECT_EQ(outcome.report.result, run_result::write_failed) << accepted;
        EXPECT_LT(outcome.report.source_lines, 100000) << accepted;
    }
    refusing_sink at_the_end(0);
    string_source source("a\n");
    EXPECT_EQ(run(c_like, source, 2, &at_the_end).report.result, run_result::write_failed);
}

TEST(format_source, needs_a_comment_pair_only_for_the_header) {
    std::string no_comments = "DELIMITERS:\n;\n";
    run_outcome outcome = run(no_comments, "a\n");
    EXPECT_EQ(outcome.report.result, run_result::no_header_comment);
    EXPECT_EQ(outcome.output, "");
    run_settings bare;
    bare.header = false;
    EXPECT_EQ(run(no_comments, "  a\n", bare).output, "a\n");
}

TEST(format_source, keeps_a_join_into_the_empty_first_line_without_header) {
    expect_formats("DELIMITERS:\n;\n\nKEYWORDS:\nthen CA\n\n", {"then b"}, {" then", "b"});
}

const std::string realistic_c =
    "DELIMITERS:\n"
    "; ( ) , \"\n"
    "\n"
    "COMMENTS:\n"
    "/* */\n"
    "\n"
    "BLOCKS:\n"
    "{ 2 } 1\n"
    "\n"
    "KEYWORDS:\n"
    "{ CA\n"
    "}\n"
    "&& >\n"
    "\n"
    "GENERAL:\n"
    "AI 4\n"
    "AL = 8\n"
    "CO 40\n";

const std::vector<std::string> formatted_c = {
    "int main(void) {",
    "    int a    = 1;              /* one */",
    "    int bbbb = 2;",
    "    if (a) {",
    "        call(a, \"{ text }\");",
    "    } else {",
    "        b = a &&",
    "            bbbb;",
    "    }",
    "    return b;",
    "}",
};

TEST(format_source, formats_a_c_like_text_and_leaves_the_result_as_it_is) {
    expect_formats(realistic_c,
                   {"int main(void) {", "int a = 1; /* one */", "     int bbbb = 2;",
                    "if (a) { call(a, \"{ text }\");", "} else {", "b = a &&", "bbbb;", "      }",
                    "return b;", "}"},
                   formatted_c);
    expect_formats(realistic_c, formatted_c, formatted_c);
}

}  // namespace
}  // namespace pralo
