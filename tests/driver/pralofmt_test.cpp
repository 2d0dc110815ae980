#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "apply_diff.h"
#include "program_fixture.h"

namespace pralo {
namespace {

using testing::mask_times;
using testing::run_pralofmt;

using testing::formatted;
using testing::small_template;
using testing::source;

class pralofmt_run : public ::testing::Test {
  protected:
    temporary_folder folder;
    std::string tpl = folder.write("c.tpl", small_template);
};

TEST_F(pralofmt_run, classic_writes_the_header_block_the_lines_and_the_summary) {
    std::string file = folder.write("f.c", source);
    auto result = run_pralofmt({"-t", tpl, "--classic", file});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(mask_times(result.out),
              "/*\nFilename ............. : " + file +
                  "\nModification Time .... : <time> \nTemplate File ........ : " + tpl +
                  "\nFormat Time .......... : <time>\n*/\n\n\n" + formatted +
                  "/* Time required for formatting: <n> Seconds */\n");
}

TEST_F(pralofmt_run, without_header_formats_standard_input_to_standard_output) {
    auto result = run_pralofmt({"-t", tpl, "--no-header"}, source);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, formatted);
    result = run_pralofmt({"-t", tpl, "--no-header", "-"}, "int f() {\r\nreturn 1;\r\n}\r\n");
    EXPECT_EQ(result.out, "int f() {\r\n    return 1;\r\n}\r\n");
}

TEST_F(pralofmt_run, takes_the_range_and_the_start_indent) {
    auto result = run_pralofmt(
        {"-t", tpl, "--no-header", "--start", "2", "--stop", "2", "--indent", "2"}, "a\nb\n  c\n");
    EXPECT_EQ(result.out, "a\n  b\n  c\n");
    struct example {
        std::vector<std::string> args;
        const char* message;
    };
    for (const example& e : std::vector<example>{
             {{"--start", "5", "--stop", "3"}, "pralofmt: Invalid values for Start and/or Stop\n"},
             {{"--start", "0"}, "pralofmt: Invalid values for Start and/or Stop\n"},
             {{"--indent", "60"}, "pralofmt: Start Indent out of range\n"},
         }) {
        std::vector<std::string> args = {"-t", tpl};
        args.insert(args.end(), e.args.begin(), e.args.end());
        result = run_pralofmt(args, "x\n");
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, e.message);
        EXPECT_EQ(result.out, "");
    }
}

TEST_F(pralofmt_run, reports_template_problems_with_their_messages) {
    auto result = run_pralofmt({"-t", folder.file("missing.tpl"), "--print-rules"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "pralofmt: cannot open template " + folder.file("missing.tpl") +
                              ": No such file or directory\n");

    std::string bad = folder.write("bad.tpl", "DELIMITERS:\n;\n\nKEYWORDS:\nbegin xy\n");
    result = run_pralofmt({"-t", bad, "--print-rules"});
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.err, bad + ":5: Invalid argument field: XY\n" + bad +
                              ":5: Template file line number: 5\n");
    EXPECT_EQ(result.out, "");

    std::string warned = folder.write("warn.tpl", "DELIMITERS:\n;\n\nGENERAL:\nAI 0\n");
    result = run_pralofmt({"-t", warned, "--print-rules"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "pralofmt: " + warned + ": Auto-Indent being set to: 0\n");
    EXPECT_NE(result.out.find("auto_indent 0"), std::string::npos);

    // Without a comment pair there is nothing to frame the header block with.
    std::string uncommented = folder.write("plain.tpl", "DELIMITERS:\n;\n");
    result = run_pralofmt({"-t", uncommented, "--classic"}, "x\n");
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.err, "pralofmt: " + uncommented + ": Comment delimiters not found\n");
    result = run_pralofmt({"-t", uncommented, "--classic", "--no-header"}, "x\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "x\n");
}

TEST_F(pralofmt_run, names_a_file_it_cannot_read_and_goes_on_with_the_others) {
    std::string good = folder.write("good.c", source);
    auto result = run_pralofmt({"-t", tpl, "--no-header", folder.file("none.c"), good});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "pralofmt: " + folder.file("none.c") + ": No such file or directory\n");
    EXPECT_EQ(result.out, formatted);
    result = run_pralofmt({"-t", tpl, folder.path().string()});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "pralofmt: " + folder.path().string() + ": is a directory\n");
}

TEST_F(pralofmt_run, writes_one_input_to_a_named_output) {
    std::string file = folder.write("f.c", source);
    auto result = run_pralofmt({"-t", tpl, "--no-header", "-o", folder.file("out.c"), file});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(folder.read("out.c"), formatted);
    EXPECT_EQ(folder.read("f.c"), source);
    // The output may be the input itself: it is read whole before it is replaced.
    result = run_pralofmt({"-t", tpl, "--no-header", "-o", file, file});
    EXPECT_EQ(folder.read("f.c"), formatted);
}

TEST_F(pralofmt_run, formats_in_place_through_a_link_with_a_backup) {
    std::string file = folder.write("program.c", source);
    chmod(file.c_str(), 0640);
    ASSERT_EQ(symlink("program.c", folder.file("link.c").c_str()), 0);
    auto result = run_pralofmt({"-t", tpl, "--no-header", "-i", "--backup", folder.file("link.c")});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    struct stat status {};
    ASSERT_EQ(lstat(folder.file("link.c").c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    EXPECT_EQ(folder.read("program.c"), formatted);
    EXPECT_EQ(folder.read("program.old"), source);
    ASSERT_EQ(stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(folder.names(),
              (std::vector<std::string>{"c.tpl", "link.c", "program.c", "program.old"}));
}

TEST_F(pralofmt_run, check_and_diff_list_what_would_change) {
    std::string changed = folder.write("changed.c", source);
    std::string clean = folder.write("clean.c", formatted);
    auto result = run_pralofmt({"-t", tpl, "--check", clean, changed});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, changed + "\n");
    result = run_pralofmt({"-t", tpl, "--check", clean});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    result = run_pralofmt({"-t", tpl, "--diff", changed});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out,
              "--- " + changed + "\n+++ " + changed +
                  " (formatted)\n@@ -1,3 +1,3 @@\n int f() {\n-return 1;\n+    return 1;\n }\n");
    EXPECT_EQ(folder.read("changed.c"), source);
}

// --check reads the file once, comparing the formatted text with it as both come; a text of
// many read buffers shows each place where the two may part.
TEST_F(pralofmt_run, check_says_a_file_changes_exactly_when_formatting_changes_it) {
    std::string body;
    for (int i = 0; i < 12000; ++i) {
        body += "    x" + std::to_string(i) + ";\n";
    }
    const std::string clean = "int f() {\n" + body + "}\n";
    struct example {
        const char* what;
        std::string text;
    };
    for (const example& e : std::vector<example>{
             {"formatted", clean},
             {"the first line", " " + clean},
             {"a line in the middle", std::string(clean).insert(clean.size() / 2, "\n")},
             {"the last line", clean.substr(0, clean.size() - 2) + " }\n"},
             {"a line more", clean + "int g;\n"},
             {"a line less", clean.substr(0, clean.size() - 2)},
             {"no last line end", clean.substr(0, clean.size() - 1)},
             {"blanks after the last line end", clean + "   "},
             {"empty", ""},
         }) {
        std::string file = folder.write("f.c", e.text);
        auto formatting = run_pralofmt({"-t", tpl, "--no-header", file});
        ASSERT_EQ(formatting.status, 0) << e.what;
        bool changes = formatting.out != e.text;
        auto result = run_pralofmt({"-t", tpl, "--check", file});
        EXPECT_EQ(result.status, changes ? 1 : 0) << e.what;
        EXPECT_EQ(result.out, changes ? file + "\n" : "") << e.what;
        result = run_pralofmt({"-t", tpl, "--check", "-"}, e.text);
        EXPECT_EQ(result.status, changes ? 1 : 0) << e.what;
        EXPECT_EQ(result.out, changes ? "<stdin>\n" : "") << e.what;
    }
}

// --diff writes the diff as it reads the file once; a long file's applies as a short one's.
TEST_F(pralofmt_run, diff_of_a_long_file_applied_to_it_gives_its_formatted_text) {
    std::string body;
    for (int i = 0; i < 30000; ++i) {
        body += (i % 5 == 0 ? "x" : "    x") + std::to_string(i) + ";\n";
    }
    const std::string text = "int f() {\n" + body + "}\n";
    std::string file = folder.write("long.c", text);
    auto formatting = run_pralofmt({"-t", tpl, "--no-header", file});
    ASSERT_EQ(formatting.status, 0);
    for (bool from_input : {false, true}) {
        auto result = from_input ? run_pralofmt({"-t", tpl, "--diff", "-"}, text)
                                 : run_pralofmt({"-t", tpl, "--diff", file});
        std::string name = from_input ? "<stdin>" : file;
        EXPECT_EQ(result.status, 1) << result.err;
        EXPECT_TRUE(result.out.starts_with("--- " + name + "\n+++ " + name + " (formatted)\n"));
        EXPECT_EQ(testing::apply_diff(text, result.out), formatting.out) << from_input;
    }
    std::string clean = folder.write("clean.c", formatting.out);
    auto result = run_pralofmt({"-t", tpl, "--diff", clean});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
}

// A change of every line comes as one hunk, however long: hunks cut apart have no context
// between them, which tools that trust context refuse in the middle of a file.
TEST_F(pralofmt_run, diff_of_a_file_reindented_whole_is_one_hunk) {
    std::string text = "int f() {\n";
    for (int i = 0; i < 30000; ++i) {
        text += "x" + std::to_string(i) + ";\n";
    }
    text += "}\n";
    std::string file = folder.write("flat.c", text);
    std::string other = folder.write("other.c", text);
    auto formatting = run_pralofmt({"-t", tpl, "--no-header", file});
    for (const char* jobs : {"1", "2"}) {
        auto result = run_pralofmt({"-t", tpl, "--diff", "-j", jobs, file, other});
        EXPECT_EQ(result.status, 1) << result.err;
        std::size_t second = result.out.find("--- " + other);
        ASSERT_NE(second, std::string::npos);
        std::string diff = result.out.substr(0, second);
        EXPECT_EQ(std::count(diff.begin(), diff.end(), '@'), 4) << jobs;
        EXPECT_EQ(testing::apply_diff(text, diff), formatting.out) << jobs;
    }
}

TEST_F(pralofmt_run, side_by_side_runs_keep_each_output_whole_and_in_order) {
    std::vector<std::string> args = {"-t", tpl, "--no-header", "-j", "4"};
    std::string expected;
    for (int i = 0; i < 24; ++i) {
        std::string body;
        for (int j = 0; j < i * 50; ++j) body += "x" + std::to_string(i) + ";\n";
        args.push_back(folder.write("f" + std::to_string(i) + ".c", "int f() {\n" + body + "}\n"));
        std::string indented;
        for (int j = 0; j < i * 50; ++j) indented += "    x" + std::to_string(i) + ";\n";
        expected += "int f() {\n" + indented + "}\n";
    }
    auto result = run_pralofmt(args);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, expected);
}

// More text than the jobs may keep in memory: what is not due waits in temporary files,
// which leave no name behind; without them, the jobs wait their turn instead.
TEST_F(pralofmt_run, side_by_side_runs_past_the_memory_budget_keep_each_output_whole) {
    std::vector<std::string> files;
    std::string expected;
    for (int i = 0; i < 16; ++i) {
        std::string body;
        std::string indented;
        for (int j = 0; j < 15000; ++j) {
            body += "x" + std::to_string(i) + ";\n";
            indented += "    x" + std::to_string(i) + ";\n";
        }
        files.push_back(folder.write("f" + std::to_string(i) + ".c", "int f() {\n" + body + "}\n"));
        expected += "int f() {\n" + indented + "}\n";
    }
    std::filesystem::create_directory(folder.file("tmp"));
    for (const std::string& temporary : {folder.file("tmp"), folder.file("missing")}) {
        ::setenv("TMPDIR", temporary.c_str(), 1);
        std::vector<std::string> args = {"-t", tpl, "--no-header", "-j", "8"};
        args.insert(args.end(), files.begin(), files.end());
        auto result = run_pralofmt(args);
        ::unsetenv("TMPDIR");
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_TRUE(result.out == expected) << "with TMPDIR " << temporary;
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.file("tmp")));
}

// Output that waits in temporary files holds descriptors: with few of them allowed, the
// sources must still open. A long first file keeps the others waiting.
TEST_F(pralofmt_run, side_by_side_runs_leave_descriptors_for_the_sources) {
    std::vector<std::string> args = {"-t", tpl, "--no-header", "-j", "8"};
    std::string expected;
    for (int i = 0; i < 150; ++i) {
        std::string body;
        std::string indented;
        for (int j = 0; j < (i == 0 ? 100000 : 2000); ++j) {
            body += "x;\n";
            indented += "    x;\n";
        }
        args.push_back(folder.write("f" + std::to_string(i) + ".c", "int f() {\n" + body + "}\n"));
        expected += "int f() {\n" + indented + "}\n";
    }
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
    rlimit few = old;
    few.rlim_cur = 60;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &few), 0);
    auto result = run_pralofmt(args);
    setrlimit(RLIMIT_NOFILE, &old);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(result.out == expected);
}

TEST(pralofmt_command, help_version_and_usage_errors) {
    auto result = run_pralofmt({"--help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.out.starts_with("Usage: pralofmt [options] [FILE...]\n"));
    for (const char* flag : {"--version", "-V"}) {
        result = run_pralofmt({flag});
        EXPECT_EQ(result.out, "pralofmt (PRALO) 1.1\n");
    }
    result = run_pralofmt({"--lint", "x.tpl"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err,
              "pralofmt: --lint needs a template: -t TEMPLATE\n"
              "Try 'pralofmt --help' for more information.\n");
}

}  // namespace
}  // namespace pralo
