#include "driver/fmt_messages.h"

#include <cstdio>

#include "driver/pralofmt.h"

namespace pralo {

void print_error(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
}

void stderr_messages::message(std::string_view text) {
    std::fprintf(stderr, "%s%.*s\n", prefix_.c_str(), static_cast<int>(text.size()), text.data());
}

namespace {

// In the form compilers use, so that editors can go to the line.
void print_template_error(const std::string& path, const template_failure& failure) {
    std::string prefix = path + ":";
    if (failure.line_number > 0) {
        prefix += std::to_string(failure.line_number) + ":";
    }
    for (const std::string& text : failure.messages) {
        print_error(prefix + " " + text);
    }
}

}  // namespace

int report_load_failure(const std::string& path, const template_failure& failure) {
    if (failure.what == template_failure::kind::cannot_open) {
        print_error("pralofmt: cannot open template " + path + ": " + failure.messages.front());
        return fmt_usage_or_file_error;
    }
    print_template_error(path, failure);
    return fmt_template_error;
}

std::optional<int> load_rules(file_services& files, const std::string& path,
                              const fmt_options& options, format_rules& rules) {
    stderr_messages shown("pralofmt: " + path + ": ");
    null_messages hidden;
    message_sink& warnings = options.quiet ? static_cast<message_sink&>(hidden) : shown;
    if (auto failure = load_template_file(files, path, rules, warnings)) {
        return report_load_failure(path, *failure);
    }
    return std::nullopt;
}

}  // namespace pralo
