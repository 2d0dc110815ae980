// The interactive program in a real terminal: tmux runs it, capture-pane reads its screen.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/tmux_terminal.h"

namespace pralo {
namespace {

class pralo_terminal : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!tmux_installed()) {
            GTEST_SKIP() << "tmux is not installed";
        }
        ASSERT_EQ(::access(pralo_binary.c_str(), X_OK), 0) << pralo_binary;
    }
    temporary_folder folder;
};

TEST_F(pralo_terminal, draws_the_screen_with_saved_and_given_names_and_ends_on_keys) {
    folder.write("pralo.dat", "1 saved.c\n2 saved.tpl\n3 saved.out\n");
    tmux_terminal terminal(folder, 80, 25, "4 prog.c");
    ASSERT_TRUE(terminal.started());
    std::vector<std::string> rows;
    ASSERT_TRUE(terminal.wait_for("Enter filenames then press <ESC>", &rows)) << joined(rows);
    ASSERT_GE(rows.size(), 25U) << joined(rows);
    const std::string bar = [] {
        std::string text;
        for (int i = 0; i < 79; ++i) {
            text += "\u2588";
        }
        return text;
    }();
    EXPECT_EQ(rows[0], bar);
    EXPECT_EQ(rows[13], bar);
    EXPECT_EQ(rows[24], bar);
    EXPECT_EQ(rows[1].find("\u2588 PRALO - Programmable Rule-driven Layout Organizer  Version 1.1"),
              0U);
    EXPECT_NE(rows[3].find("\u2588\u2550\u2550\u2550"), std::string::npos);
    EXPECT_NE(rows[4].find("Source   File : prog.c "), std::string::npos);
    EXPECT_NE(rows[5].find("Template File : saved.tpl "), std::string::npos);
    EXPECT_NE(rows[6].find("Output   File : saved.out "), std::string::npos);
    EXPECT_NE(rows[9].find("Stop   Line   : 9999 "), std::string::npos);
    EXPECT_NE(rows[12].find("Percent Completed:    0"), std::string::npos);
    EXPECT_NE(rows[14].find("F1: List Directory"), std::string::npos);
    EXPECT_EQ(joined(rows).find("PRALO.DAT"), std::string::npos);

    terminal.send_keys("C-q");
    ASSERT_TRUE(terminal.wait_for("Press any key to return to the operating system", &rows))
        << joined(rows);
    EXPECT_NE(rows[22].find("User Interrupt"), std::string::npos);
    terminal.send_keys("Escape");
    ASSERT_TRUE(terminal.wait_for("[exit 3, terminal cooked]", &rows)) << joined(rows);
    EXPECT_NE(joined(rows).find("Abnormal program termination"), std::string::npos);
}

TEST_F(pralo_terminal, a_form_filled_by_typing_is_validated_and_its_names_saved) {
    folder.write("prog.c", "int main(void) {\nreturn 0;\n}\n");
    folder.write("c.tpl",
                 "DELIMITERS:\n; { }\n\nCOMMENTS:\n/* */\n\nBLOCKS:\n{ 2 } 1\n\n"
                 "KEYWORDS:\n{\n}\n");
    tmux_terminal terminal(folder, 80, 25, "");
    ASSERT_TRUE(terminal.started());
    std::vector<std::string> rows;
    ASSERT_TRUE(terminal.wait_for("Enter filenames then press <ESC>", &rows)) << joined(rows);
    terminal.send_keys("F1");
    ASSERT_TRUE(terminal.wait_for("run.sh ", &rows)) << joined(rows);
    EXPECT_NE(rows[23].find("c.tpl "), std::string::npos) << joined(rows);
    terminal.send_keys("prog.x BSpace c Tab c.tpl Tab out.c Down Down Down 7 7 Escape");
    ASSERT_TRUE(terminal.wait_for("Start Indent out of range", &rows)) << joined(rows);
    // The bottom line may be drawn a moment after the field's message: a loaded machine
    // showed the screen between the two.
    ASSERT_TRUE(
        terminal.wait_for("RANGE values plus SOURCE and TEMPLATE file names required", &rows))
        << joined(rows);
    EXPECT_NE(rows[4].find("Source   File : prog.c "), std::string::npos);
    EXPECT_NE(rows[23].find("RANGE values plus SOURCE and TEMPLATE file names required"),
              std::string::npos);
    terminal.send_keys("BSpace BSpace 4 Escape");
    ASSERT_TRUE(terminal.wait_for("Press any key to return to the operating system", &rows))
        << joined(rows);
    EXPECT_NE(joined(rows).find("Processing source code - Press <ESC> to abort ..."),
              std::string::npos)
        << joined(rows);
    EXPECT_NE(rows[12].find("Percent Completed:  100"), std::string::npos) << joined(rows);
    EXPECT_NE(folder.read("out.c").find(
                  "\n    int main(void) {\n      return 0;\n    }\n/* Time required"),
              std::string::npos)
        << folder.read("out.c");
    std::ifstream saved(folder.file("pralo.dat"));
    std::string content((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "1 prog.c\n2 c.tpl\n3 out.c\n");
    terminal.send_keys("Enter");
    ASSERT_TRUE(terminal.wait_for("[exit 0, terminal cooked]", &rows)) << joined(rows);
}

TEST_F(pralo_terminal, a_24_row_terminal_shows_the_message_area_without_the_bottom_bar) {
    tmux_terminal terminal(folder, 80, 24, "");
    ASSERT_TRUE(terminal.started());
    std::vector<std::string> rows;
    ASSERT_TRUE(terminal.wait_for("Enter filenames then press <ESC>", &rows)) << joined(rows);
    ASSERT_EQ(rows.size(), 24U);
    EXPECT_NE(rows[22].find("Unable to find \"PRALO.DAT\""), std::string::npos);
    EXPECT_NE(rows[23].find("Enter filenames then press <ESC>"), std::string::npos);
}

TEST_F(pralo_terminal, a_terminal_of_79_columns_is_refused_with_the_return_prompt) {
    tmux_terminal terminal(folder, 79, 25, "");
    ASSERT_TRUE(terminal.started());
    std::vector<std::string> rows;
    ASSERT_TRUE(terminal.wait_for("Press any key to return to the operating system", &rows))
        << joined(rows);
    EXPECT_EQ(rows[0], "PRALO requires 80 column display.");
    EXPECT_EQ(joined(rows).find("Enter filenames"), std::string::npos);
    terminal.send_keys("Enter");
    ASSERT_TRUE(terminal.wait_for("[exit 0, terminal cooked]", &rows)) << joined(rows);
}

TEST_F(pralo_terminal, a_terminal_of_23_rows_is_refused) {
    tmux_terminal terminal(folder, 80, 23, "");
    ASSERT_TRUE(terminal.started());
    std::vector<std::string> rows;
    ASSERT_TRUE(terminal.wait_for("PRALO requires 24 row display.", &rows)) << joined(rows);
    terminal.send_keys("q");
    ASSERT_TRUE(terminal.wait_for("[exit 0, terminal cooked]", &rows)) << joined(rows);
}

TEST_F(pralo_terminal, a_fatal_signal_gives_the_terminal_back) {
    tmux_terminal terminal(folder, 80, 25, "");
    ASSERT_TRUE(terminal.started());
    std::vector<std::string> rows;
    ASSERT_TRUE(terminal.wait_for("Enter filenames then press <ESC>", &rows)) << joined(rows);
    pid_t program = terminal.program_id();
    ASSERT_GT(program, 0);
    ASSERT_EQ(::kill(program, SIGTERM), 0);
    ASSERT_TRUE(terminal.wait_for("[exit 143, terminal cooked]", &rows)) << joined(rows);
}

TEST_F(pralo_terminal, alt_keys_and_unknown_sequences_at_the_form_do_not_start_a_run) {
    folder.write("prog.c", "int main(void) {\nreturn 0;\n}\n");
    folder.write("c.tpl",
                 "DELIMITERS:\n; { }\n\nCOMMENTS:\n/* */\n\nBLOCKS:\n{ 2 } 1\n\n"
                 "KEYWORDS:\n{\n}\n");
    tmux_terminal terminal(folder, 80, 25, "prog.c c.tpl out.c");
    ASSERT_TRUE(terminal.started());
    std::vector<std::string> rows;
    ASSERT_TRUE(terminal.wait_for("Enter filenames then press <ESC>", &rows)) << joined(rows);
    // Alt-b, then Home as a terminal sends it that the terminal type does not know, then a
    // sequence with parameters; F1 shows when the program has taken them all.
    terminal.send_keys("M-b");
    terminal.send_keys("-H 1b 5b 48");
    terminal.send_keys("-H 1b 5b 31 3b 33 48");
    terminal.send_keys("F1");
    ASSERT_TRUE(terminal.wait_for("run.sh ", &rows)) << joined(rows);
    EXPECT_EQ(joined(rows).find("Processing source code"), std::string::npos) << joined(rows);
    EXPECT_NE(rows[4].find("Source   File : prog.c "), std::string::npos) << joined(rows);
    EXPECT_FALSE(std::filesystem::exists(folder.file("out.c")));
    terminal.send_keys("Escape");
    ASSERT_TRUE(terminal.wait_for("Press any key to return to the operating system", &rows))
        << joined(rows);
    EXPECT_NE(folder.read("out.c").find("int main(void) {"), std::string::npos);
    EXPECT_EQ(folder.read("prog.c"), "int main(void) {\nreturn 0;\n}\n");
    terminal.send_keys("Enter");
    ASSERT_TRUE(terminal.wait_for("[exit 0, terminal cooked]", &rows)) << joined(rows);
}

TEST_F(pralo_terminal, the_viewer_expands_tabs_and_clears_its_prompt_on_escape) {
    std::string text = "one\ttwo\n\tindented\n";
    for (int line = 3; line <= 7; ++line) {
        text += "line " + std::to_string(line) + "\n";
    }
    folder.write("tabs.txt", text + "line 8\n");
    tmux_terminal terminal(folder, 80, 25, "");
    ASSERT_TRUE(terminal.started());
    std::vector<std::string> rows;
    ASSERT_TRUE(terminal.wait_for("Enter filenames then press <ESC>", &rows)) << joined(rows);
    terminal.send_keys("F5 tabs.txt Enter");
    ASSERT_TRUE(terminal.wait_for("Press any key to continue or <ESC> to quit", &rows))
        << joined(rows);
    EXPECT_TRUE(rows[16].starts_with("\u2588 one     two ")) << joined(rows);
    EXPECT_TRUE(rows[17].starts_with("\u2588         indented ")) << joined(rows);
    EXPECT_EQ(joined(rows).find('?'), std::string::npos) << joined(rows);
    // ESC and F1 in one burst would make one sequence.
    terminal.send_keys("Escape");
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    terminal.send_keys("F1");
    ASSERT_TRUE(terminal.wait_for("tabs.txt ", &rows)) << joined(rows);
    EXPECT_EQ(joined(rows).find("Press any key"), std::string::npos) << joined(rows);
    EXPECT_EQ(joined(rows).find("line 8"), std::string::npos) << joined(rows);
}

TEST(pralo_program, refuses_to_run_without_a_terminal) {
    ASSERT_EQ(::access(pralo_binary.c_str(), X_OK), 0) << pralo_binary;
    temporary_folder folder;
    std::string input = shell_quoted(folder.write("input", ""));
    std::string output = command_output(
        "sh -c " + shell_quoted(shell_quoted(pralo_binary) + " <" + input + " >" +
                                shell_quoted(folder.file("output")) + " 2>&1; echo $?"));
    EXPECT_EQ(output, "2\n");
    output = command_output(shell_quoted(pralo_binary) + " <" + input + " 2>&1");
    EXPECT_EQ(output, "pralo: standard input and standard output must be a terminal\n");
}

}  // namespace
}  // namespace pralo
