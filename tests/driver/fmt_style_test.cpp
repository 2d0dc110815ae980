// The style choices of a template overridden by .editorconfig and the command line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "program_fixture.h"

namespace pralo {
namespace {

using testing::run_pralofmt;

// Case labels, an unclosed bracket, and a step of 2 that the source shows.
const char* const source =
    "int f(int a) {\n"
    "  switch (a) {\n"
    "  case 1:\n"
    "    g(a,\n"
    "      a);\n"
    "  }\n"
    "}\n";

TEST(fmt_style, editorconfig_properties_override_the_template_and_options_override_both) {
    temporary_folder folder;
    folder.write(".editorconfig",
                 "root = true\n[*.c]\nindent_size = auto\npralo_brackets = step\n"
                 "pralo_case_labels = in\n");
    std::string file = folder.write("a.c", source);
    auto result = run_pralofmt({file});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "int f(int a) {\n"
              "  switch (a) {\n"
              "    case 1:\n"
              "      g(a,\n"
              "        a);\n"
              "  }\n"
              "}\n");
    result =
        run_pralofmt({"--indent-size", "3", "--brackets", "align", "--case-labels", "out", file});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "int f(int a) {\n"
              "   switch (a) {\n"
              "   case 1:\n"
              "      g(a,\n"
              "        a);\n"
              "   }\n"
              "}\n");
    const std::string config = folder.file(".editorconfig");
    result = run_pralofmt({"--print-config", file});
    EXPECT_EQ(result.out.substr(result.out.find('\n') + 1),
              "indent step: auto (indent_size in " + config +
                  ")\n"
                  "brackets:    step (pralo_brackets in " +
                  config +
                  ")\n"
                  "case labels: in (pralo_case_labels in " +
                  config +
                  ")\n"
                  "line ends:   as the input's first line\n");
    result = run_pralofmt({"--print-config", file, "--case-labels=out"});
    EXPECT_NE(result.out.find("case labels: out (--case-labels)\n"), std::string::npos)
        << result.out;
}

TEST(fmt_style, the_options_go_with_a_template_given_with_t) {
    auto result = run_pralofmt({"-t", "c", "--indent-size=auto", "-"}, source);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, std::string(source));
    result = run_pralofmt({"-t", "c", "--brackets=step", "-"}, "{\nf(a,\nb);\n}\n");
    EXPECT_EQ(result.out, "{\n    f(a,\n        b);\n}\n");
}

// A file's step is found in a reading of its own, standard input's in the whole text held
// first: both give the same.
TEST(fmt_style, the_step_found_in_a_file_is_the_one_found_in_the_same_text_held_whole) {
    struct example {
        const char* what;
        std::string text;
    };
    for (const example& e : std::vector<example>{
             {"a step of 2", source},
             {"tabs and a step of 3", "{\n\t{\n\t   x;\n\t}\n}\n"},
             {"crlf line ends", "{\r\n   x;\r\n   {\r\n      y;\r\n   }\r\n}\r\n"},
             {"no last line end", "{\n     x;\n}"},
             {"deeper lines inside a comment",
              "{\n/*\n        a\n                b\n*/\n  x;\n  {\n    y;\n  }\n}\n"},
             {"a string continued over crlf line ends",
              "{\r\n  s = \"a\\\r\n        b\";\r\n  {\r\n    y;\r\n  }\r\n}\r\n"},
             // The step counts a CR before the line feed as part of the line: a backslash
             // before it does not continue a preprocessor line there.
             {"preprocessor lines over crlf line ends",
              "x;\r\n#define A \\\r\n          a\r\nx;\r\n#define B \\\r\n          b\r\n"
              "x;\r\n#define C \\\r\n          c\r\n{\r\n  y;\r\n}\r\n"},
             {"no indented line", "x;\ny;\n"},
             {"empty", ""},
         }) {
        temporary_folder folder;
        std::string file = folder.write("a.c", e.text);
        auto held = run_pralofmt({"-t", "c", "--indent-size=auto", "-"}, e.text);
        ASSERT_EQ(held.status, 0) << e.what << held.err;
        auto read_again = run_pralofmt({"-t", "c", "--indent-size=auto", file});
        EXPECT_EQ(read_again.status, 0) << e.what << read_again.err;
        EXPECT_EQ(read_again.out, held.out) << e.what;
        auto check = run_pralofmt({"-t", "c", "--indent-size=auto", "--check", file});
        EXPECT_EQ(check.status, held.out == e.text ? 0 : 1) << e.what;
        EXPECT_EQ(run_pralofmt({"-t", "c", "--indent-size=auto", "-i", file}).status, 0);
        EXPECT_EQ(folder.read("a.c"), held.out) << e.what;
    }
}

// A pipe cannot be read twice: its step is found in the text the run holds.
TEST(fmt_style, a_named_pipe_with_the_step_found_is_formatted_whole) {
    temporary_folder folder;
    std::string pipe = folder.file("a.c");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string text = "{\n   x;\n   {\n      y;\n   }\n}\n";
    // The text waits in the pipe, which the reading end opened here keeps; the program finds
    // it there and then the end, as the writer has gone.
    int kept = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(kept, 0);
    int writer = ::open(pipe.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    EXPECT_EQ(::write(writer, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(writer);
    auto result = run_pralofmt({"-t", "c", "--indent-size=auto", pipe});
    ::close(kept);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, text);
}

TEST(fmt_style, a_value_out_of_place_is_a_usage_error_that_names_it) {
    struct mistake {
        std::vector<std::string> args;
        std::string message;
    };
    for (const mistake& m : std::vector<mistake>{
             {{"--indent-size", "two"}, "--indent-size needs 0 to 80 or auto, not 'two'"},
             {{"--brackets=under"}, "--brackets needs align or step, not 'under'"},
             {{"--case-labels", "flush"}, "--case-labels needs in or out, not 'flush'"},
         }) {
        std::vector<std::string> args = m.args;
        args.insert(args.begin(), {"-t", "c"});
        auto result = run_pralofmt(args, "x;\n");
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find(m.message), std::string::npos) << result.err;
    }
}

}  // namespace
}  // namespace pralo
