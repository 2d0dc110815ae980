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

#include "temporary_folder.h"

namespace pralo {
namespace {

std::string shell_quoted(const std::string& text) {
    std::string result = "'";
    for (char c : text) {
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return result + "'";
}

std::string command_output(const std::string& command) {
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t count = 0;
        while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            output.append(buffer, count);
        }
        ::pclose(pipe);
    }
    return output;
}

bool tmux_installed() {
    return std::system("command -v tmux >/dev/null 2>&1") == 0;
}

const std::string pralo_binary = std::string(PRALO_BINARY_DIR) + "/pralo";

// The program, started by a script that records its process id and, after it ends, its exit
// status and whether the terminal is back in its normal mode.
const char* const run_script = R"(#!/bin/sh
program=$1
shift
sh -c 'echo $$ > pralo.pid; exec "$0" "$@"' "$program" "$@"
status=$?
if stty -a | grep -q -- '-icanon'; then mode=raw; else mode=cooked; fi
echo "[exit $status, terminal $mode]"
exec sleep 600
)";

class tmux_terminal {
  public:
    tmux_terminal(const temporary_folder& folder, int columns, int rows,
                  const std::string& arguments)
        : folder_(folder) {
        static int sessions = 0;
        socket_ = "pralo-test-" + std::to_string(::getpid()) + "-" + std::to_string(++sessions);
        std::string script = folder.write("run.sh", run_script);
        std::string command = "env TERM=tmux-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 sh " +
                              shell_quoted(script) + " " + shell_quoted(pralo_binary) + " " +
                              arguments;
        started_ = std::system((tmux() + " -f /dev/null new-session -d -x " +
                                std::to_string(columns) + " -y " + std::to_string(rows) + " -c " +
                                shell_quoted(folder.path().string()) + " " + shell_quoted(command))
                                   .c_str()) == 0;
    }
    ~tmux_terminal() { std::system((tmux() + " kill-server >/dev/null 2>&1").c_str()); }

    bool started() const { return started_; }

    std::vector<std::string> screen() const {
        std::string text = command_output(tmux() + " capture-pane -p");
        std::vector<std::string> rows;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos;
             start = end + 1) {
            rows.push_back(text.substr(start, end - start));
        }
        return rows;
    }

    // Polls the screen until `text` appears on it; gives the screen last seen.
    bool wait_for(const std::string& text, std::vector<std::string>* seen = nullptr) const {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        do {
            std::vector<std::string> rows = screen();
            for (const std::string& row : rows) {
                if (row.find(text) != std::string::npos) {
                    if (seen) {
                        *seen = rows;
                    }
                    return true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (std::chrono::steady_clock::now() < deadline);
        if (seen) {
            *seen = screen();
        }
        return false;
    }

    void send_keys(const std::string& keys) const {
        std::system((tmux() + " send-keys " + keys).c_str());
    }

    pid_t program_id() const {
        pid_t id = 0;
        std::ifstream(folder_.file("pralo.pid")) >> id;
        return id;
    }

  private:
    std::string tmux() const { return "tmux -L " + socket_; }

    const temporary_folder& folder_;
    std::string socket_;
    bool started_ = false;
};

std::string joined(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) {
        text += row + "\n";
    }
    return text;
}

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
    folder.write("prog.c", "int main(void) { return 0; }\n");
    folder.write("c.tpl", "DELIMITERS\n");
    tmux_terminal terminal(folder, 80, 25, "");
    ASSERT_TRUE(terminal.started());
    std::vector<std::string> rows;
    ASSERT_TRUE(terminal.wait_for("Enter filenames then press <ESC>", &rows)) << joined(rows);
    terminal.send_keys("F1");
    ASSERT_TRUE(terminal.wait_for("run.sh ", &rows)) << joined(rows);
    EXPECT_NE(rows[23].find("c.tpl "), std::string::npos) << joined(rows);
    terminal.send_keys("prog.x BSpace c Tab c.tpl Tab out.c Down Down Down 7 7 Escape");
    ASSERT_TRUE(terminal.wait_for("Start Indent out of range", &rows)) << joined(rows);
    EXPECT_NE(rows[4].find("Source   File : prog.c "), std::string::npos);
    EXPECT_NE(rows[23].find("RANGE values plus SOURCE and TEMPLATE file names required"),
              std::string::npos);
    terminal.send_keys("BSpace BSpace 4 Escape");
    ASSERT_TRUE(terminal.wait_for("Press any key to return to the operating system", &rows))
        << joined(rows);
    std::ifstream saved(folder.file("pralo.dat"));
    std::string content((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "1 prog.c\n2 c.tpl\n3 out.c\n");
    EXPECT_TRUE(std::filesystem::exists(folder.file("out.c")));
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

TEST(pralo_program, refuses_to_run_without_a_terminal) {
    ASSERT_EQ(::access(pralo_binary.c_str(), X_OK), 0) << pralo_binary;
    std::string output =
        command_output("sh -c " + shell_quoted(shell_quoted(pralo_binary) +
                                               " </dev/null >/dev/null 2>&1; echo $?"));
    EXPECT_EQ(output, "2\n");
    output = command_output(shell_quoted(pralo_binary) + " </dev/null 2>&1");
    EXPECT_EQ(output, "pralo: standard input and standard output must be a terminal\n");
}

}  // namespace
}  // namespace pralo
