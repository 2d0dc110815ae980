// Running the built programs and making scratch folders, for the driver's tests.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temporary_folder.h"

namespace pralo::testing {

struct program_result {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs `program` with `args`, feeding `input` to its standard input.
inline program_result run_program(const std::string& program, const std::vector<std::string>& args,
                                  const std::string& input = "") {
    // A program may end before it reads all its input (a template error stops it first); the
    // write then fails with EPIPE rather than ending the test with SIGPIPE.
    ::signal(SIGPIPE, SIG_IGN);
    int in_pipe[2], out_pipe[2], err_pipe[2];
    if (pipe(in_pipe) != 0 || pipe(out_pipe) != 0 || pipe(err_pipe) != 0) {
        return {};
    }
    pid_t child = fork();
    if (child == 0) {
        ::signal(SIGPIPE, SIG_DFL);  // the program gets the usual disposition
        dup2(in_pipe[0], 0);
        dup2(out_pipe[1], 1);
        dup2(err_pipe[1], 2);
        for (int fd :
             {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) {
            close(fd);
        }
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(in_pipe[0]);
    close(out_pipe[1]);
    close(err_pipe[1]);
    program_result result;
    std::size_t written = 0;
    int in_fd = in_pipe[1];
    if (input.empty()) {
        close(in_fd);
        in_fd = -1;
    } else {
        // A write that waited for all of the input would wait for a program that is itself
        // waiting for its output to be read.
        fcntl(in_fd, F_SETFL, fcntl(in_fd, F_GETFL) | O_NONBLOCK);
    }
    bool out_open = true, err_open = true;
    while (out_open || err_open) {
        std::vector<pollfd> fds;
        if (out_open)
            fds.push_back({out_pipe[0], POLLIN, 0});
        if (err_open)
            fds.push_back({err_pipe[0], POLLIN, 0});
        if (in_fd >= 0)
            fds.push_back({in_fd, POLLOUT, 0});
        poll(fds.data(), fds.size(), -1);
        for (const pollfd& p : fds) {
            if (p.revents == 0)
                continue;
            if (p.fd == in_fd) {
                ssize_t n = write(in_fd, input.data() + written, input.size() - written);
                if (n > 0)
                    written += static_cast<std::size_t>(n);
                if (n < 0 && errno == EAGAIN)
                    continue;
                if (n < 0 || written == input.size()) {
                    close(in_fd);
                    in_fd = -1;
                }
                continue;
            }
            char buffer[65536];
            ssize_t n = read(p.fd, buffer, sizeof buffer);
            std::string& target = p.fd == out_pipe[0] ? result.out : result.err;
            if (n > 0) {
                target.append(buffer, static_cast<std::size_t>(n));
            } else {
                (p.fd == out_pipe[0] ? out_open : err_open) = false;
            }
        }
    }
    if (in_fd >= 0)
        close(in_fd);
    close(out_pipe[0]);
    close(err_pipe[0]);
    int status = 0;
    waitpid(child, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

// A small C-like template, a source and its formatted text, for the tests of the programs.
inline const char* const small_template =
    "DELIMITERS:\n; ( ) { } ,\n\n"
    "COMMENTS:\n/* */\n\n"
    "BLOCKS:\n{ 2 } 1\n\n"
    "KEYWORDS:\n{\n}\n\n"
    "GENERAL:\nAI 4\n";
inline const char* const source = "int f() {\nreturn 1;\n}\n";
inline const char* const formatted = "int f() {\n    return 1;\n}\n";

inline std::string pralofmt_path() {
    return std::string(PRALO_BINARY_DIR) + "/pralofmt";
}

inline program_result run_pralofmt(const std::vector<std::string>& args,
                                   const std::string& input = "") {
    return run_program(pralofmt_path(), args, input);
}

// Replaces the two times of a header block and the seconds of a summary line by fixed texts.
inline std::string mask_times(std::string text) {
    for (const char* label : {"Modification Time .... : ", "Format Time .......... : "}) {
        for (std::size_t at = text.find(label); at != std::string::npos;
             at = text.find(label, at + 1)) {
            text.replace(at + std::string(label).size(), 24, "<time>");
        }
    }
    const std::string summary = "Time required for formatting: ";
    for (std::size_t at = text.find(summary); at != std::string::npos;
         at = text.find(summary, at + 1)) {
        std::size_t digits = at + summary.size();
        std::size_t end = text.find(' ', digits);
        text.replace(digits, end - digits, "<n>");
    }
    return text;
}

}  // namespace pralo::testing
