// Whole runs of the interactive program in a real terminal.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <thread>

#include "support/tmux_terminal.h"

namespace pralo {
namespace {

const char* const c_template =
    "DELIMITERS:\n; { }\n\nCOMMENTS:\n/* */\n\nBLOCKS:\n{ 2 } 1\n\nKEYWORDS:\n{\n}\n";

class pralo_run : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!tmux_installed()) {
            GTEST_SKIP() << "tmux is not installed";
        }
        ASSERT_EQ(::access(pralo_binary.c_str(), X_OK), 0) << pralo_binary;
        folder.write("c.tpl", c_template);
    }
    temporary_folder folder;
    std::vector<std::string> rows;

    // Sets the Stop Line to `lines` and starts the run: formatting and echoing every line keeps
    // it going long after a second ESC that comes apart from the first, even in a fast build.
    void start_long_run(tmux_terminal& terminal, const std::string& lines) {
        terminal.send_keys("Down Down Down Down BSpace BSpace BSpace BSpace");
        terminal.send_keys(std::string("-l ") + lines);
        ASSERT_TRUE(terminal.wait_for("Stop   Line   : " + lines, &rows)) << joined(rows);
        terminal.send_keys("Escape");
        // The progress row stays while the run goes on, unlike the messages that scroll away.
        ASSERT_TRUE(terminal.wait_for("Elapsed Time:", &rows)) << joined(rows);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }

    // The folder's names without the files the terminal fixture keeps there.
    std::vector<std::string> user_files() const {
        std::vector<std::string> names = folder.names();
        std::erase_if(names, [](const std::string& name) {
            return name == "pralo.pid" || name == "run.sh" || name == "tmux.conf";
        });
        return names;
    }
};

TEST_F(pralo_run, formats_in_place_keeping_the_backup) {
    folder.write("program.c", "int main(void) {\nreturn 0;\n}\n");
    ::chmod(folder.file("program.c").c_str(), 0640);
    tmux_terminal terminal(folder, 80, 25, "program.c c.tpl");
    ASSERT_TRUE(terminal.started());
    ASSERT_TRUE(terminal.wait_for("Enter filenames then press <ESC>", &rows)) << joined(rows);
    terminal.send_keys("Escape");
    ASSERT_TRUE(terminal.wait_for("Press any key to return to the operating system", &rows))
        << joined(rows);
    EXPECT_NE(rows[12].find("Percent Completed:  100"), std::string::npos) << joined(rows);
    EXPECT_EQ(folder.read("program.old"), "int main(void) {\nreturn 0;\n}\n");
    std::string formatted = folder.read("program.c");
    EXPECT_TRUE(formatted.starts_with("/*\nFilename ............. : program.c\n")) << formatted;
    EXPECT_NE(formatted.find("\n\nint main(void) {\n  return 0;\n}\n/* Time required"),
              std::string::npos)
        << formatted;
    struct stat status {};
    ::stat(folder.file("program.c").c_str(), &status);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    terminal.send_keys("Enter");
    ASSERT_TRUE(terminal.wait_for("[exit 0, terminal cooked]", &rows)) << joined(rows);
    for (const std::string& name : folder.names()) {
        EXPECT_NE(name[0], '\\') << "a temporary file is left: " << name;
    }
    EXPECT_EQ(folder.read("pralo.dat"), "1 program.c\n2 c.tpl\n");
}

TEST_F(pralo_run, escape_during_the_run_leaves_the_source_as_it_was) {
    std::string source;
    // Long enough for the run to be under way when the second ESC comes, also in a fast build.
    for (int i = 0; i < 2000000; ++i) {
        source += "x" + std::to_string(i) + ";\n";
    }
    folder.write("big.c", source);
    tmux_terminal terminal(folder, 80, 25, "big.c c.tpl out.c");
    ASSERT_TRUE(terminal.started());
    ASSERT_TRUE(terminal.wait_for("Enter filenames then press <ESC>", &rows)) << joined(rows);
    // Two ESCs in one burst would be one sequence: the second comes well after the escape
    // delay, while the run goes on.
    start_long_run(terminal, "2000000");
    ASSERT_FALSE(HasFatalFailure());
    terminal.send_keys("Escape");
    ASSERT_TRUE(terminal.wait_for("Press any key to return to the operating system", &rows))
        << joined(rows);
    EXPECT_NE(rows[22].find("User Interrupt"), std::string::npos) << joined(rows);
    EXPECT_EQ(folder.read("big.c"), source);
    EXPECT_EQ(folder.read("out.c").find("Time required"), std::string::npos);
    terminal.send_keys("Enter");
    ASSERT_TRUE(terminal.wait_for("[exit 3, terminal cooked]", &rows)) << joined(rows);
    EXPECT_NE(joined(rows).find("Abnormal program termination"), std::string::npos);
}

TEST_F(pralo_run, a_template_error_ends_with_its_messages) {
    folder.write("bad.tpl", "DELIMITERS:\n;\n\nKEYWORDS:\nbegin xy\n");
    folder.write("prog.c", "a\n");
    tmux_terminal terminal(folder, 80, 25, "prog.c bad.tpl out.c");
    ASSERT_TRUE(terminal.started());
    ASSERT_TRUE(terminal.wait_for("Enter filenames then press <ESC>", &rows)) << joined(rows);
    terminal.send_keys("Escape");
    ASSERT_TRUE(terminal.wait_for("Press any key to return to the operating system", &rows))
        << joined(rows);
    EXPECT_NE(rows[21].find("Invalid argument field: XY"), std::string::npos) << joined(rows);
    EXPECT_NE(rows[22].find("Template file line number: 5"), std::string::npos) << joined(rows);
    EXPECT_EQ(folder.read("out.c"), "");
    terminal.send_keys("Enter");
    ASSERT_TRUE(terminal.wait_for("[exit 3, terminal cooked]", &rows)) << joined(rows);
    EXPECT_NE(joined(rows).find("Abnormal program termination"), std::string::npos);
}

TEST_F(pralo_run, a_source_whose_backup_name_is_itself_is_refused_and_kept) {
    folder.write("prog.old", "int a;\n");
    tmux_terminal terminal(folder, 80, 25, "prog.old c.tpl");
    ASSERT_TRUE(terminal.started());
    ASSERT_TRUE(terminal.wait_for("Enter filenames then press <ESC>", &rows)) << joined(rows);
    terminal.send_keys("Escape");
    ASSERT_TRUE(terminal.wait_for("Press any key to return to the operating system", &rows))
        << joined(rows);
    EXPECT_NE(joined(rows).find("Can not format prog.old in place:"), std::string::npos)
        << joined(rows);
    terminal.send_keys("Enter");
    ASSERT_TRUE(terminal.wait_for("[exit 3, terminal cooked]", &rows)) << joined(rows);
    EXPECT_EQ(folder.read("prog.old"), "int a;\n");
    EXPECT_EQ(user_files(), (std::vector<std::string>{"c.tpl", "pralo.dat", "prog.old"}));
}

// However an in-place run ends early, by ESC or by a template error, it leaves no temporary file.
TEST_F(pralo_run, an_in_place_run_that_ends_early_leaves_nothing_behind) {
    std::string source;
    for (int i = 0; i < 2000000; ++i) {
        source += "x" + std::to_string(i) + ";\n";
    }
    folder.write("big.c", source);
    folder.write("bad.tpl", "DELIMITERS:\n;\n\nKEYWORDS:\nbegin xy\n");
    for (bool interrupted : {true, false}) {
        tmux_terminal terminal(folder, 80, 25, interrupted ? "big.c c.tpl" : "big.c bad.tpl");
        ASSERT_TRUE(terminal.started());
        ASSERT_TRUE(terminal.wait_for("Enter filenames then press <ESC>", &rows)) << joined(rows);
        if (interrupted) {
            start_long_run(terminal, "2000000");
            ASSERT_FALSE(HasFatalFailure());
        }
        terminal.send_keys("Escape");
        ASSERT_TRUE(terminal.wait_for("Press any key to return to the operating system", &rows))
            << joined(rows);
        terminal.send_keys("Enter");
        ASSERT_TRUE(terminal.wait_for("[exit 3, terminal cooked]", &rows)) << joined(rows);
        EXPECT_EQ(folder.read("big.c"), source) << interrupted;
        EXPECT_EQ(user_files(),
                  (std::vector<std::string>{"bad.tpl", "big.c", "c.tpl", "pralo.dat"}))
            << interrupted;
    }
}

TEST_F(pralo_run, an_output_file_that_cannot_be_made_ends_as_a_failure) {
    folder.write("prog.c", "a;\n");
    tmux_terminal terminal(folder, 80, 25, "prog.c c.tpl missing/out.c");
    ASSERT_TRUE(terminal.started());
    ASSERT_TRUE(terminal.wait_for("Enter filenames then press <ESC>", &rows)) << joined(rows);
    terminal.send_keys("Escape");
    ASSERT_TRUE(terminal.wait_for("Press any key to return to the operating system", &rows))
        << joined(rows);
    EXPECT_NE(joined(rows).find("Can not open file: missing/out.c"), std::string::npos)
        << joined(rows);
    terminal.send_keys("Enter");
    ASSERT_TRUE(terminal.wait_for("[exit 3, terminal cooked]", &rows)) << joined(rows);
}

}  // namespace
}  // namespace pralo
