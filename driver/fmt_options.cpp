#include "driver/fmt_options.h"

#include <charconv>

namespace pralo {

namespace {

bool takes_value(const std::string& flag) {
    return flag == "-t" || flag == "--template" || flag == "-o" || flag == "--output" ||
           flag == "--start" || flag == "--stop" || flag == "--indent" || flag == "-j" ||
           flag == "--jobs";
}

std::optional<fmt_usage_error> set_value(const std::string& flag, const std::string& value,
                                         fmt_options& options) {
    if (flag == "-t" || flag == "--template") {
        options.template_path = value;
    } else if (flag == "-o" || flag == "--output") {
        options.output_path = value;
    } else if (flag == "--start") {
        options.start_text = value;
    } else if (flag == "--stop") {
        options.stop_text = value;
    } else if (flag == "--indent") {
        options.indent_text = value;
    } else {
        unsigned jobs = 0;
        auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), jobs);
        if (error != std::errc() || end != value.data() + value.size() || jobs == 0) {
            return fmt_usage_error{"-j needs a whole number of at least 1, not '" + value + "'"};
        }
        options.jobs = jobs;
    }
    return std::nullopt;
}

bool set_switch(const std::string& flag, fmt_options& options) {
    struct switch_flag {
        const char* name;
        bool fmt_options::*member;
    };
    static constexpr switch_flag switches[] = {
        {"-i", &fmt_options::in_place},
        {"--in-place", &fmt_options::in_place},
        {"--backup", &fmt_options::backup},
        {"--no-header", &fmt_options::no_header},
        {"--check", &fmt_options::check},
        {"--diff", &fmt_options::diff},
        {"--print-rules", &fmt_options::print_rules},
        {"-h", &fmt_options::help},
        {"--help", &fmt_options::help},
        {"--version", &fmt_options::version},
    };
    for (const switch_flag& s : switches) {
        if (flag == s.name) {
            options.*s.member = true;
            return true;
        }
    }
    return false;
}

std::optional<fmt_usage_error> check_combination(const fmt_options& options) {
    if (options.help || options.version) {
        return std::nullopt;
    }
    if (options.template_path.empty()) {
        return fmt_usage_error{"a template is required: -t TEMPLATE"};
    }
    if (options.print_rules) {
        return std::nullopt;
    }
    if (!options.output_path.empty() && options.files.size() > 1) {
        return fmt_usage_error{"-o takes one input file, not " +
                               std::to_string(options.files.size())};
    }
    if (options.in_place && !options.output_path.empty()) {
        return fmt_usage_error{"-i and -o cannot be used together"};
    }
    if (options.backup && !options.in_place) {
        return fmt_usage_error{"--backup needs -i"};
    }
    if ((options.check || options.diff) && (options.in_place || !options.output_path.empty())) {
        return fmt_usage_error{"--check and --diff write nothing: they cannot go with -i or -o"};
    }
    if (options.in_place) {
        if (options.files.empty()) {
            return fmt_usage_error{"-i needs at least one file"};
        }
        for (const std::string& file : options.files) {
            if (file == "-") {
                return fmt_usage_error{"-i cannot format standard input in place"};
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<fmt_usage_error> parse_fmt_options(const std::vector<std::string>& args,
                                                 fmt_options& options) {
    bool only_files = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (only_files || arg == "-" || arg.empty() || arg[0] != '-') {
            options.files.push_back(arg);
        } else if (arg == "--") {
            only_files = true;
        } else if (takes_value(arg)) {
            if (i + 1 >= args.size()) {
                return fmt_usage_error{"option " + arg + " needs a value"};
            }
            if (auto error = set_value(arg, args[++i], options)) {
                return error;
            }
        } else if (auto equals = arg.find('='); equals != std::string::npos &&
                                                arg.starts_with("--") &&
                                                takes_value(arg.substr(0, equals))) {
            if (auto error = set_value(arg.substr(0, equals), arg.substr(equals + 1), options)) {
                return error;
            }
        } else if (!set_switch(arg, options)) {
            return fmt_usage_error{"unknown option " + arg};
        }
    }
    return check_combination(options);
}

std::string fmt_usage_text() {
    return "Usage: pralofmt -t TEMPLATE [options] [FILE...]\n"
           "Formats each FILE (none, or -, for standard input) by the rules of TEMPLATE\n"
           "and writes the result to standard output.\n"
           "\n"
           "  -t, --template FILE  the template file (required)\n"
           "  -o, --output FILE    write the result of the one input to FILE\n"
           "  -i, --in-place       replace each FILE by its formatted text\n"
           "      --backup         with -i, keep the old text under the .old backup name\n"
           "      --start N        first line to format (default 1)\n"
           "      --stop N         last line to format (default 9999)\n"
           "      --indent N       starting indentation, 0 to 59 (default 0)\n"
           "      --no-header      leave out the header block and the summary line\n"
           "      --check          list the files that formatting would change; exit 1 if any\n"
           "      --diff           show those changes as a unified diff; exit 1 if any\n"
           "  -j, --jobs N         format N files at once (default: one per core)\n"
           "      --print-rules    show the rule set that TEMPLATE builds, and stop\n"
           "  -h, --help           show this help\n"
           "      --version        show the version\n"
           "\n"
           "Exit status: 0 done, 1 --check or --diff found changes, 2 usage or file error,\n"
           "3 template error.\n";
}

}  // namespace pralo
