#include "console/output_file.h"

#include <cerrno>

#include "console/screen.h"
#include "files/paths.h"

namespace pralo {

namespace {

void say(console_context& console, const std::string& text) {
    message_line(console.screen, text, colour::black, colour::bright_white);
}

// The file has no name until it takes the source's place, or until a failure keeps it under
// the temporary name that `output_name` holds; so no run can leave it behind.
std::unique_ptr<writable_file> open_temporary(console_context& console, std::string& output_name,
                                              std::int16_t& temporary_output,
                                              const std::string& source_name) {
    std::unique_ptr<pending_file> created;
    int error = console.files.create_pending(directory_of(source_name), created);
    if (error == EEXIST) {
        say(console, "Unable to create unique temporary name.");
        temporary_output = no_temporary_name;
        return nullptr;
    }
    temporary_output = temporary;
    output_name = temporary_name(source_name);
    if (error != 0) {
        say(console, "Unable to open output file " + output_name + " !!");
    }
    return created;
}

bool overwrite_allowed(console_context& console, const std::string& name) {
    say(console, "File < " + name + " >, Exist - Overwrite ?? (y/n):");
    int answer = console.keys.get_key();
    if (answer == key::extended) {
        console.keys.get_key();
    }
    return answer != 'n' && answer != 'N';
}

}  // namespace

bool is_temporary_name(const std::string& name) {
    std::size_t slash = name.rfind('/');
    std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    return start < name.size() && name[start] == temporary_mark;
}

std::unique_ptr<writable_file> open_output(console_context& console, std::string& output_name,
                                           std::int16_t& temporary_output,
                                           const std::string& source_name,
                                           const std::string& template_name) {
    if (output_name.empty()) {
        return open_temporary(console, output_name, temporary_output, source_name);
    }
    temporary_output = named_output;
    if (console.files.exists(output_name)) {
        // Emptying the file the run reads from would lose it.
        if (console.files.same_file(output_name, source_name) ||
            console.files.same_file(output_name, template_name)) {
            say(console, "Output file is the source or template file: " + output_name);
            return nullptr;
        }
        if (!overwrite_allowed(console, output_name)) {
            return nullptr;
        }
    }
    create_result created = console.files.create(output_name, create_mode::replace_content);
    if (!created.file) {
        say(console, "Unable to open output file " + output_name + " !!");
    }
    return std::move(created.file);
}

}  // namespace pralo
