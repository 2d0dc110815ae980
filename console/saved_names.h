// The last file names used, kept in a small text file between runs.
#pragma once

#include <string>

#include "console/field_texts.h"
#include "files/file_services.h"
#include "rules/message_sink.h"

namespace pralo {

constexpr const char* saved_names_file = "pralo.dat";

// Empties the three names, then takes them from the lines "1 name", "2 name" and "3 name"
// of the file at `path`. Gives false, after a message, when the file cannot be opened.
bool load_saved_names(field_texts& fields, const std::string& path, message_sink& messages);
bool load_saved_names(field_texts& fields, const std::string& path, file_services& files,
                      message_sink& messages);

// Writes the source and template names and, unless it is empty or a temporary name, the
// output name. A new file takes the old one's place only when it is whole, so a failure
// leaves the old file as it was; it gives false after a message.
bool save_saved_names(const field_texts& fields, const std::string& path, file_services& files,
                      message_sink& messages);

}  // namespace pralo
