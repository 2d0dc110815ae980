#include "console/saved_names.h"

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

}  // namespace

bool load_saved_names(field_texts& fields, const std::string& path, message_sink& messages) {
    fields.source_name.clear();
    fields.output_name.clear();
    fields.template_name.clear();
    auto file = file_source::open(path);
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

}  // namespace pralo
