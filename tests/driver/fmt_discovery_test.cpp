// How pralofmt chooses each file's template, indent step and line ends without -t.
#include <gtest/gtest.h>

#include <filesystem>

#include "program_fixture.h"

namespace pralo {
namespace {

using testing::program_result;
using testing::run_pralofmt;

const std::string shipped = std::string(PRALO_SOURCE_DIR) + "/templates/";

const char* const own_template =
    "DELIMITERS:\n; ( ) { }\n\nCOMMENTS:\n/* */\n\nBLOCKS:\n{ 2 } 1\n\n"
    "KEYWORDS:\n{\n}\n\nGENERAL:\nAI 8\n";

// top/              root = true; *.x: tpl/own.tpl, indent_size 3
//   sub/            *.x: end_of_line crlf; *.y: the shipped pascal template
//     inner/        root = true; *: indent_size 5
class fmt_discovery : public ::testing::Test {
  protected:
    fmt_discovery() {
        for (const char* name : {"top/tpl", "top/sub/inner"}) {
            std::filesystem::create_directories(folder.file(name));
        }
        folder.write("top/tpl/own.tpl", own_template);
        folder.write("top/.editorconfig",
                     "root = true\n\n[*.x]\npralo_template = tpl/own.tpl\nindent_size = 3\n");
        folder.write("top/sub/.editorconfig",
                     "[*.x]\nend_of_line = crlf\n\n[*.y]\npralo_template = pascal\n");
        folder.write("top/sub/inner/.editorconfig", "root = true\n[*]\nindent_size = 5\n");
    }

    std::string editorconfig(const std::string& folder_name) const {
        return folder.file(folder_name + "/.editorconfig");
    }

    temporary_folder folder;
};

TEST_F(fmt_discovery, print_config_says_what_each_file_gets_and_from_where) {
    struct example {
        std::string file;
        std::string config;
    };
    const std::string top = editorconfig("top");
    const std::string sub = editorconfig("top/sub");
    const std::string inner = editorconfig("top/sub/inner");
    for (const example& e : std::vector<example>{
             {"top/sub/a.x", "template:    " + folder.file("top/tpl/own.tpl") +
                                 " (pralo_template in " + top +
                                 ")\n"
                                 "indent step: 3 (indent_size in " +
                                 top +
                                 ")\n"
                                 "line ends:   crlf (end_of_line in " +
                                 sub + ")\n"},
             {"top/sub/b.y", "template:    " + shipped + "pascal.tpl (pralo_template in " + sub +
                                 ")\nindent step: 2 (AI in the template)\n"
                                 "line ends:   as the input's first line\n"},
             {"top/a.c", "template:    " + shipped +
                             "c.tpl (the extension .c)\n"
                             "indent step: 4 (AI in the template)\n"
                             "line ends:   as the input's first line\n"},
             {"top/sub/inner/b.PAS", "template:    " + shipped +
                                         "pascal.tpl (the extension .pas)\n"
                                         "indent step: 5 (indent_size in " +
                                         inner +
                                         ")\n"
                                         "line ends:   as the input's first line\n"},
         }) {
        auto result = run_pralofmt({"--print-config", folder.file(e.file)});
        EXPECT_EQ(result.status, 0) << e.file << ": " << result.err;
        EXPECT_EQ(result.out, e.config) << e.file;
    }
}

TEST_F(fmt_discovery, a_file_without_a_template_is_an_error_that_says_how_to_choose_one) {
    // Below inner's root = true the *.x settings of top do not apply.
    program_result result;
    for (const char* name : {"top/sub/inner/c.x", "top/notes.txt"}) {
        std::string file = folder.write(name, "x\n");
        result = run_pralofmt({file});
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "pralofmt: " + file +
                                  ": no template for this file: give -t TEMPLATE, or set "
                                  "pralo_template in an .editorconfig\n");
    }
    folder.write("top/sub/inner/.editorconfig", "root = true\n[*.c\n");
    result = run_pralofmt({folder.write("top/sub/inner/d.c", "x\n")});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "pralofmt: " + folder.file("top/sub/inner/d.c") + ": " +
                              editorconfig("top/sub/inner") +
                              ":2: this .editorconfig line cannot be read\n");
    folder.write("top/.editorconfig", "root = true\n[*]\npralo_template = gone.tpl\n");
    result = run_pralofmt({"--print-config", folder.file("top/a.c")});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "pralofmt: " + folder.file("top/a.c") +
                              ": the template 'gone.tpl' set by pralo_template in " +
                              editorconfig("top") +
                              " is neither a file there nor a shipped template\n");
}

TEST_F(fmt_discovery, formats_with_the_step_and_line_ends_found_and_goes_on_after_a_miss) {
    std::string source = "int f() {\nreturn 1;\n}\n";
    std::string x_file = folder.write("top/sub/a.x", source);
    std::string c_file = folder.write("top/a.c", source);
    std::string text_file = folder.write("top/notes.txt", "x\n");
    // The same template as a.x in sub/, without its line ends.
    std::string top_x_file = folder.write("top/b.x", source);
    auto result = run_pralofmt({x_file, text_file, c_file, top_x_file});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out,
              "int f() {\r\n   return 1;\r\n}\r\n"
              "int f() {\n    return 1;\n}\n"
              "int f() {\n   return 1;\n}\n");
    EXPECT_NE(result.err.find(text_file + ": no template"), std::string::npos) << result.err;
    // -t overrides every other source: the template's own step and the input's line ends.
    result = run_pralofmt({"-t", folder.file("top/tpl/own.tpl"), x_file});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "int f() {\n        return 1;\n}\n");
    result = run_pralofmt({"-t", folder.file("top/tpl/own.tpl"), "--print-config", x_file});
    EXPECT_EQ(result.out, "template:    " + folder.file("top/tpl/own.tpl") +
                              " (-t)\nindent step: 8 (AI in the template)\n"
                              "line ends:   as the input's first line\n");
}

TEST_F(fmt_discovery, standard_input_is_formatted_as_the_name_it_is_given) {
    std::string source = "int f() {\nreturn 1;\n}\n";
    for (const char* flag : {"--stdin-filename", "--assume-filename"}) {
        auto result = run_pralofmt({flag, folder.file("top/sub/buffer.x")}, source);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, "int f() {\r\n   return 1;\r\n}\r\n") << flag;
    }
    // The name need not exist, and messages go by it.
    auto result = run_pralofmt({"--stdin-filename", "unsaved.c", "--classic", "-"}, source);
    EXPECT_NE(result.out.find("Filename ............. : unsaved.c\n"), std::string::npos);
    result = run_pralofmt({}, source);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err,
              "pralofmt: <stdin>: no template for standard input: give -t TEMPLATE, or "
              "--stdin-filename NAME to choose it as for the file NAME\n");
}

TEST_F(fmt_discovery, an_installed_program_takes_its_own_templates_first) {
    std::filesystem::create_directories(folder.file("prefix/bin"));
    std::filesystem::create_directories(folder.file("prefix/share/pralo/templates"));
    std::filesystem::copy_file(testing::pralofmt_path(), folder.file("prefix/bin/pralofmt"),
                               std::filesystem::copy_options::overwrite_existing);
    folder.write("prefix/share/pralo/templates/c.tpl", own_template);
    std::string file = folder.write("top/a.c", "int f() {\nreturn 1;\n}\n");
    auto result = testing::run_program(folder.file("prefix/bin/pralofmt"), {file});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "int f() {\n        return 1;\n}\n");
    result = testing::run_program(folder.file("prefix/bin/pralofmt"),
                                  {"-t", "c", "--print-config", file});
    EXPECT_EQ(result.out, "template:    " + folder.file("prefix/share/pralo/templates/c.tpl") +
                              " (-t)\nindent step: 8 (AI in the template)\n"
                              "line ends:   as the input's first line\n");
    // What is not installed comes from the source tree.
    result = testing::run_program(folder.file("prefix/bin/pralofmt"),
                                  {"--print-config", folder.file("top/a.pas")});
    EXPECT_TRUE(result.out.starts_with("template:    " + shipped + "pascal.tpl ")) << result.out;
}

}  // namespace
}  // namespace pralo
