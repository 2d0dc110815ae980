// The interactive program in a real terminal: tmux runs it, capture-pane reads its screen.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/temporary_folder.h"

namespace pralo {

inline std::string shell_quoted(const std::string& text) {
    std::string result = "'";
    for (char c : text) {
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return result + "'";
}

inline std::string command_output(const std::string& command) {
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

inline bool tmux_installed() {
    return !command_output("command -v tmux").empty();
}

inline const std::string pralo_binary = std::string(PRALO_BINARY_DIR) + "/pralo";

// The program, started by a script that records its process id and, after it ends, its exit
// status and whether the terminal is back in its normal mode.
inline const char* const run_script = R"(#!/bin/sh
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
        std::string settings = folder.write("tmux.conf", "");
        std::string command = "env TERM=tmux-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 sh " +
                              shell_quoted(script) + " " + shell_quoted(pralo_binary) + " " +
                              arguments;
        started_ = std::system((tmux() + " -f " + shell_quoted(settings) + " new-session -d -x " +
                                std::to_string(columns) + " -y " + std::to_string(rows) + " -c " +
                                shell_quoted(folder.path().string()) + " " + shell_quoted(command))
                                   .c_str()) == 0;
    }
    // tmux leaves the socket of a server it ends behind.
    ~tmux_terminal() {
        std::string socket = command_output(tmux() + " display-message -p '#{socket_path}'");
        command_output(tmux() + " kill-server 2>&1");
        if (!socket.empty() && socket.back() == '\n') {
            socket.pop_back();
            std::error_code ignored;
            std::filesystem::remove(socket, ignored);
        }
    }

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

inline std::string joined(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) {
        text += row + "\n";
    }
    return text;
}

}  // namespace pralo
