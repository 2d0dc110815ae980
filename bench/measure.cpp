// Runs a command with its input and output redirected to files and prints its wall time in
// seconds and its peak resident memory in kilobytes; with -p first, then also the processor
// time it took (user and system) in seconds, which other work on the machine disturbs less.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    bool processor_wanted = argc > 1 && std::strcmp(argv[1], "-p") == 0;
    if (processor_wanted) {
        --argc;
        ++argv;
    }
    if (argc < 4) {
        std::fprintf(stderr, "usage: measure [-p] INPUT OUTPUT COMMAND [ARGS...]\n");
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        int in = open(argv[1], O_RDONLY);
        int out = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0) {
            _exit(126);
        }
        dup2(in, 0);
        dup2(out, 1);
        execvp(argv[3], argv + 3);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (processor_wanted) {
        auto in_seconds = [](const timeval& time) {
            return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
        };
        double processor = in_seconds(usage.ru_utime) + in_seconds(usage.ru_stime);
        std::printf("%.3f %ld %.6f\n", seconds, usage.ru_maxrss, processor);
    } else {
        std::printf("%.3f %ld\n", seconds, usage.ru_maxrss);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
