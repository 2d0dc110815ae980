// The names of temporary files that exist for a moment, removed when a signal ends the process.
#pragma once

#include <string>

namespace pralo {

// Notes a temporary file's name; gives the slot to forget it by, or -1 when all are taken.
int note_temporary(const std::string& name);
void forget_temporary(int slot);

// Removes every noted file. Safe in a signal handler: it only calls unlink.
void remove_temporary_files();

// Makes SIGHUP, SIGINT, SIGQUIT, SIGTERM and SIGPIPE remove the noted files and then end the
// process as the signal would have. Handlers already in place are called after the removal.
void remove_temporary_files_on_signals();

}  // namespace pralo
