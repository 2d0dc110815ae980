#include "console/saved_names.h"

#include "console/output_file.h"
#include "files/disk_files.h"
#include "files/replace_file.h"
#include "rules/scan.h"
#include "rules/text_reader.h"

namespace pralo {

namespace {

std::string* name_for_line(field_texts& fields, std::string_view line) {
    if (find_text("1", line) == 0) {
        return &fields.source_name;
    }
    if (find_text("2", line) == 0) {
        return &fields.template_name;
    }
    if (find_text("3", line) == 0) {
        return &fields.output_name;
    }
    return nullptr;
}

std::string saved_text(const field_texts& fields) {
    std::string text = "1 " + fields.source_name + "\n2 " + fields.template_name + "\n";
    if (!fields.output_name.empty() && !is_temporary_name(fields.output_name)) {
        text += "3 " + fields.output_name + "\n";
    }
    return text;
}

// Through a new file and one rename: a failure never leaves half a list. A link is written
// through, and the file keeps its permission bits.
bool write_whole(file_services& files, const std::string& path, const std::string& text) {
    replace_outcome outcome =
        write_file(files, path, [&](output_sink& out) { return out.write(text); });
    return (outcome.replaced || outcome.unchanged) && outcome.error.empty();
}

}  // namespace

bool load_saved_names(field_texts& fields, const std::string& path, file_services& files,
                      message_sink& messages) {
    fields.source_name.clear();
    fields.output_name.clear();
    fields.template_name.clear();
    auto file = files.open_read(path);
    if (!file) {
        messages.message("Unable to find \"PRALO.DAT\"");
        return false;
    }
    text_reader reader(*file);
    std::string line;
    while (reader.read_line(line)) {
        if (std::string* name = name_for_line(fields, line)) {
            *name =
                field_name(std::string_view(line).substr(std::min<std::size_t>(2, line.size())));
        }
    }
    return true;
}

bool load_saved_names(field_texts& fields, const std::string& path, message_sink& messages) {
    disk_files files;
    return load_saved_names(fields, path, files, messages);
}

bool save_saved_names(const field_texts& fields, const std::string& path, file_services& files,
                      message_sink& messages) {
    if (!write_whole(files, path, saved_text(fields))) {
        messages.message("Unable to save filename configuration");
        return false;
    }
    return true;
}

}  // namespace pralo
