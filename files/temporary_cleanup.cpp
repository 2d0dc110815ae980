#include "files/temporary_cleanup.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>

namespace pralo {

namespace {

// Fixed storage: a signal handler may neither allocate nor lock.
struct temporary_slot {
    std::atomic<bool> used{false};
    std::atomic<bool> ready{false};
    std::array<char, 4096> name{};
};

std::array<temporary_slot, 64> slots;

constexpr int cleaned_signals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE};
std::array<struct sigaction, sizeof cleaned_signals / sizeof cleaned_signals[0]> earlier_actions;

void clean_and_pass_on(int signal_number) {
    remove_temporary_files();
    for (std::size_t i = 0; i < earlier_actions.size(); ++i) {
        if (cleaned_signals[i] != signal_number) {
            continue;
        }
        const struct sigaction& earlier = earlier_actions[i];
        if ((earlier.sa_flags & SA_SIGINFO) == 0 && earlier.sa_handler != SIG_DFL &&
            earlier.sa_handler != SIG_IGN) {
            earlier.sa_handler(signal_number);
        }
    }
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

}  // namespace

int note_temporary(const std::string& name) {
    if (name.size() >= slots[0].name.size()) {
        return -1;
    }
    for (std::size_t i = 0; i < slots.size(); ++i) {
        bool expected = false;
        if (slots[i].used.compare_exchange_strong(expected, true)) {
            std::memcpy(slots[i].name.data(), name.c_str(), name.size() + 1);
            slots[i].ready.store(true);
            return static_cast<int>(i);
        }
    }
    return -1;
}

void forget_temporary(int slot) {
    if (slot < 0) {
        return;
    }
    slots[static_cast<std::size_t>(slot)].ready.store(false);
    slots[static_cast<std::size_t>(slot)].used.store(false);
}

void remove_temporary_files() {
    for (temporary_slot& slot : slots) {
        if (slot.ready.load()) {
            ::unlink(slot.name.data());
        }
    }
}

void remove_temporary_files_on_signals() {
    for (std::size_t i = 0; i < earlier_actions.size(); ++i) {
        struct sigaction action {};
        action.sa_handler = clean_and_pass_on;
        sigemptyset(&action.sa_mask);
        ::sigaction(cleaned_signals[i], &action, &earlier_actions[i]);
        if (earlier_actions[i].sa_handler == SIG_IGN) {
            // A signal the caller of the program chose to ignore stays ignored.
            ::sigaction(cleaned_signals[i], &earlier_actions[i], nullptr);
        }
    }
}

}  // namespace pralo
