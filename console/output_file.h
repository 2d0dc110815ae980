// The output file of a run: a named file, or a new temporary one beside the source.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "console/console_context.h"

namespace pralo {

enum temporary_flag : std::int16_t { named_output = 0, temporary = 1, no_temporary_name = -1 };

// The last component of a temporary output name begins with this character.
constexpr char temporary_mark = '\\';

// True for a name whose last component begins with the temporary mark.
bool is_temporary_name(const std::string& name);

// Creates the file named by `output_name`, asking first when it exists; an empty name gives
// a new temporary file in the directory of `source_name`, whose name is put into
// `output_name`. Gives none, after its message if any, when there is no file to write.
std::unique_ptr<writable_file> open_output(console_context& console, std::string& output_name,
                                           std::int16_t& temporary_output,
                                           const std::string& source_name,
                                           const std::string& template_name);

}  // namespace pralo
