#include "driver/fmt_options.h"

#include <gtest/gtest.h>

namespace pralo {
namespace {

std::string problem_with(std::vector<std::string> args) {
    fmt_options options;
    auto error = parse_fmt_options(args, options);
    return error ? error->message : "";
}

TEST(parse_fmt_options, reads_values_switches_and_files) {
    fmt_options options;
    ASSERT_FALSE(parse_fmt_options({"-t", "c.tpl", "--start=5", "--stop", "7", "--indent", "4",
                                    "-j", "3", "--no-header", "a.c", "-", "--", "-b.c"},
                                   options));
    EXPECT_EQ(options.template_path, "c.tpl");
    EXPECT_EQ(options.start_text, "5");
    EXPECT_EQ(options.stop_text, "7");
    EXPECT_EQ(options.indent_text, "4");
    EXPECT_EQ(options.jobs, 3u);
    EXPECT_TRUE(options.no_header);
    EXPECT_FALSE(options.classic);
    EXPECT_EQ(options.files, (std::vector<std::string>{"a.c", "-", "-b.c"}));
}

TEST(parse_fmt_options, the_last_header_switch_wins_and_classic_has_the_header) {
    struct example {
        std::vector<std::string> args;
        bool no_header;
    };
    for (const example& e : std::vector<example>{
             {{}, true},
             {{"--header"}, false},
             {{"--header", "--no-header"}, true},
             {{"--no-header", "--header"}, false},
             {{"--classic"}, false},
             {{"--classic", "--no-header"}, true},
         }) {
        fmt_options options;
        ASSERT_FALSE(parse_fmt_options(e.args, options));
        EXPECT_EQ(options.no_header, e.no_header) << testing::PrintToString(e.args);
    }
}

TEST(parse_fmt_options, refuses_what_cannot_work_together) {
    struct example {
        std::vector<std::string> args;
        const char* problem;
    };
    for (const example& e : std::vector<example>{
             {{"a.c"}, ""},
             {{"--help"}, ""},
             {{"-t", "t", "--print-rules"}, ""},
             {{"--print-rules"}, "--print-rules needs a template: -t TEMPLATE"},
             {{"-t", "t", "--lint", "a.c"}, "--lint reads the template alone, not a FILE"},
             {{"--check", "--header", "a.c"},
              "--check and --diff compare the formatted lines alone: they cannot go with --header"},
             {{"--check", "--header", "--no-header", "a.c"}, ""},
             {{"-t", "t", "-o", "out", "a", "b"}, "-o takes one input file, not 2"},
             {{"-t", "t", "-i", "-o", "out", "a"}, "-i and -o cannot be used together"},
             {{"-t", "t", "--backup", "a"}, "--backup needs -i"},
             {{"-t", "t", "-i"}, "-i needs at least one file"},
             {{"-t", "t", "-i", "-"}, "-i cannot format standard input in place"},
             {{"-t", "t", "--check", "-i", "a"},
              "--check and --diff write nothing: they cannot go with -i or -o"},
             {{"-t", "t", "-j", "0"}, "-j needs a whole number of at least 1, not '0'"},
             {{"-t", "t", "-j", "2x"}, "-j needs a whole number of at least 1, not '2x'"},
             {{"-t"}, "option -t needs a value"},
             {{"-t", "t", "--frobnicate"}, "unknown option --frobnicate"},
         }) {
        EXPECT_EQ(problem_with(e.args), e.problem);
    }
}

}  // namespace
}  // namespace pralo
