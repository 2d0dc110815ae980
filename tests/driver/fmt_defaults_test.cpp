// What pralofmt writes by default, and what --classic and --header change.
#include <gtest/gtest.h>

#include "program_fixture.h"

namespace pralo {
namespace {

using testing::mask_times;
using testing::run_pralofmt;

// "end" breaks before itself: the blank in front of it stays behind on the line before.
const char* const split_template =
    "DELIMITERS:\n; ( ) { }\n\n"
    "COMMENTS:\n/* */\n\n"
    "BLOCKS:\n{ 2 } 1\n\n"
    "KEYWORDS:\n{\n}\nend CB\n\n"
    "GENERAL:\nAI 4\n";

// Line 1 is left out of the range, lines 5 to 7 are switched off: both are copied as read.
const char* const source = "keep  \nx end\n\n{\n/*- */\noff   \n/*+ */\ny;\n}\n";

class fmt_defaults : public ::testing::Test {
  protected:
    temporary_folder folder;
    std::string tpl = folder.write("split.tpl", split_template);
    std::string file = folder.write("f.c", source);
};

TEST_F(fmt_defaults, empty_lines_are_empty_and_formatted_lines_end_without_blanks) {
    auto result = run_pralofmt({"-t", tpl, "--start", "2", file});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "keep  \nx\nend\n\n{\n    /*- */\noff   \n/*+ */\n    y;\n}\n");
    // The accepted --no-header changes nothing.
    EXPECT_EQ(run_pralofmt({"-t", tpl, "--start", "2", "--no-header", file}).out, result.out);
    // The engine's own output keeps the blank of the split and writes an empty line as one.
    result = run_pralofmt({"-t", tpl, "--start", "2", "--classic", "--no-header", file});
    EXPECT_EQ(result.out, "keep  \nx \nend\n \n{\n    /*- */\noff   \n/*+ */\n    y;\n}\n");
}

TEST_F(fmt_defaults, its_output_passes_its_own_check) {
    std::string once = folder.write("once.c", run_pralofmt({"-t", tpl, file}).out);
    auto result = run_pralofmt({"-t", tpl, "--check", once});
    EXPECT_EQ(result.status, 0) << result.out;
    result = run_pralofmt({"-t", tpl, "--check", "--classic", once});
    EXPECT_EQ(result.status, 1) << "the classic output writes the empty line as a blank";
}

TEST_F(fmt_defaults, in_place_twice_leaves_the_file_as_the_first_run_made_it) {
    std::string formatted = run_pralofmt({"-t", tpl, file}).out;
    for (int run = 0; run < 2; ++run) {
        auto result = run_pralofmt({"-t", tpl, "-i", file});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(folder.read("f.c"), formatted) << "run " << run + 1;
    }
}

TEST_F(fmt_defaults, header_frames_the_plain_lines_as_the_interactive_program_does) {
    auto result = run_pralofmt({"-t", tpl, "--header", folder.write("g.c", "{\n\ny;\n}\n")});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(mask_times(result.out),
              "/*\nFilename ............. : " + folder.file("g.c") +
                  "\nModification Time .... : <time> \nTemplate File ........ : " + tpl +
                  "\nFormat Time .......... : <time>\n*/\n\n\n{\n\n    y;\n}\n"
                  "/* Time required for formatting: <n> Seconds */\n");
}

TEST_F(fmt_defaults, the_whole_file_is_formatted_and_classic_says_where_it_stopped) {
    std::string body;
    std::string indented;
    for (int i = 0; i < 10000; ++i) {
        body += "x;\n";
        indented += "    x;\n";
    }
    std::string long_file = folder.write("long.c", "{\n" + body + "}\n");
    auto result = run_pralofmt({"-t", tpl, long_file});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "{\n" + indented + "}\n");

    // Lines 2 to 9999 are formatted; 10000 to 10002 are copied.
    std::string classic = "{\n" + indented.substr(0, 9998 * 7) + "x;\nx;\n}\n";
    result = run_pralofmt({"-t", tpl, "--classic", "--no-header", long_file});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, classic);
    EXPECT_EQ(result.err, "pralofmt: " + long_file +
                              ": lines 10000 to 10002 are past the stop line 9999 and were "
                              "copied unformatted\n");
    result = run_pralofmt({"-t", tpl, "--classic", "--no-header", "-q", long_file});
    EXPECT_EQ(result.out, classic);
    EXPECT_EQ(result.err, "");
    result = run_pralofmt({"-t", tpl, "--classic", "--no-header", "--stop", "10002", long_file});
    EXPECT_EQ(result.err, "");
}

TEST_F(fmt_defaults, quiet_hides_warnings_but_not_errors) {
    std::string warned = folder.write("warn.tpl", "DELIMITERS:\n;\n\nGENERAL:\nAI 0\n");
    auto result = run_pralofmt({"-t", warned, "-q"}, "x\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "x\n");
    result = run_pralofmt({"-t", tpl, "--quiet", folder.file("none.c")});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "pralofmt: " + folder.file("none.c") + ": No such file or directory\n");
}

}  // namespace
}  // namespace pralo
