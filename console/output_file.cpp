#include "console/output_file.h"

#include "console/screen.h"

namespace pralo {

namespace {

void say(console_context& console, const std::string& text) {
    message_line(console.screen, text, colour::black, colour::bright_white);
}

std::string directory_of(const std::string& name) {
    std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

std::unique_ptr<writable_file> open_temporary(console_context& console, std::string& output_name,
                                              std::int16_t& temporary_output,
                                              const std::string& source_name) {
    std::string prefix = directory_of(source_name) + temporary_mark + "pralo";
    std::string name;
    create_result created = create_unique(console.files, prefix, ".tmp", name);
    if (!created.file && created.name_taken) {
        say(console, "Unable to create unique temporary name.");
        temporary_output = no_temporary_name;
        return nullptr;
    }
    temporary_output = temporary;
    output_name = name;
    if (!created.file) {
        say(console, "Unable to open output file " + output_name + " !!");
    }
    return std::move(created.file);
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
