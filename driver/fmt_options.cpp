#include "driver/fmt_options.h"

#include <charconv>

namespace pralo {

namespace {

bool takes_value(const std::string& flag) {
    static const char* const flags[] = {"-t",
                                        "--template",
                                        "-o",
                                        "--output",
                                        "--start",
                                        "--stop",
                                        "--indent",
                                        "-j",
                                        "--jobs",
                                        "--stdin-filename",
                                        "--assume-filename",
                                        "--print-config",
                                        "--indent-size",
                                        "--brackets",
                                        "--case-labels"};
    for (const char* name : flags) {
        if (flag == name) {
            return true;
        }
    }
    return false;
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
    } else if (flag == "--stdin-filename" || flag == "--assume-filename") {
        options.stdin_filename = value;
    } else if (flag == "--print-config") {
        options.print_config_file = value;
    } else if (flag == "--indent-size") {
        if (!read_indent_step(value, options.style)) {
            return fmt_usage_error{"--indent-size needs 0 to 80 or auto, not '" + value + "'"};
        }
    } else if (flag == "--brackets") {
        if (!(options.style.bracket = bracket_style_named(value))) {
            return fmt_usage_error{"--brackets needs align or step, not '" + value + "'"};
        }
    } else if (flag == "--case-labels") {
        if (!(options.style.label = label_style_named(value))) {
            return fmt_usage_error{"--case-labels needs in or out, not '" + value + "'"};
        }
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
    if (flag == "--header" || flag == "--no-header") {
        options.header = flag == "--header";
        return true;
    }
    struct switch_flag {
        const char* name;
        bool fmt_options::*member;
    };
    static constexpr switch_flag switches[] = {
        {"-i", &fmt_options::in_place},
        {"--in-place", &fmt_options::in_place},
        {"--backup", &fmt_options::backup},
        {"--classic", &fmt_options::classic},
        {"--check", &fmt_options::check},
        {"--diff", &fmt_options::diff},
        {"--print-rules", &fmt_options::print_rules},
        {"--lint", &fmt_options::lint},
        {"--check-template", &fmt_options::lint},
        {"-q", &fmt_options::quiet},
        {"--quiet", &fmt_options::quiet},
        {"-h", &fmt_options::help},
        {"--help", &fmt_options::help},
        {"-V", &fmt_options::version},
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
    if (options.lint || options.print_rules) {
        const char* flag = options.lint ? "--lint" : "--print-rules";
        if (options.template_path.empty()) {
            return fmt_usage_error{std::string(flag) + " needs a template: -t TEMPLATE"};
        }
        if (!options.files.empty()) {
            return fmt_usage_error{std::string(flag) + " reads the template alone, not a FILE"};
        }
        return std::nullopt;
    }
    if (!options.print_config_file.empty()) {
        return std::nullopt;
    }
    if ((options.check || options.diff) && options.header.value_or(false)) {
        return fmt_usage_error{
            "--check and --diff compare the formatted lines alone: they cannot go with --header"};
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
    options.no_header = !options.header.value_or(options.classic);
    return check_combination(options);
}

std::string fmt_usage_text() {
    return "Usage: pralofmt [options] [FILE...]\n"
           "Formats each FILE (none, or -, for standard input) by the rules of its template\n"
           "and writes the formatted lines to standard output.\n"
           "\n"
           "The template of a FILE: the one given with -t; else pralo_template from the\n"
           ".editorconfig files that apply to FILE (a path relative to the .editorconfig\n"
           "that sets it, or the name of a shipped template); else the shipped template for\n"
           "the extension (.c .h .cpp .hpp .cc .java .js: c; .pas .pp .dpr: pascal;\n"
           ".sql: sql; .mod .def: modula2). Without -t, indent_size in .editorconfig sets\n"
           "the indent step (a number or auto), pralo_brackets and pralo_case_labels the\n"
           "choices of --brackets and --case-labels, and end_of_line (lf or crlf) the line\n"
           "ends.\n"
           "\n"
           "  -t, --template T     the template: a file, or the name of a shipped template\n"
           "                       (c, pascal, sql, ...) when no file T exists\n"
           "  -o, --output FILE    write the result of the one input to FILE\n"
           "  -i, --in-place       replace each FILE by its formatted text\n"
           "      --backup         with -i, keep the old text under the .old backup name\n"
           "      --start N        first line to format (default 1)\n"
           "      --stop N         last line to format (default: the last line)\n"
           "      --indent N       starting indentation, 0 to 59 (default 0)\n"
           "      --indent-size N  the indent step, 0 to 80, or auto: the step the file\n"
           "                       itself uses most (over AI and indent_size)\n"
           "      --brackets align|step\n"
           "                       lines inside an unclosed bracket: one column right of\n"
           "                       it, or one step in (over BR and pralo_brackets)\n"
           "      --case-labels in|out\n"
           "                       case labels one step inside their switch, or at its\n"
           "                       level (over CL and pralo_case_labels)\n"
           "      --header         put the header block above the lines and the summary\n"
           "                       line below them\n"
           "      --no-header      leave them out (the default, except with --classic)\n"
           "      --classic        write what the interactive program writes: the header\n"
           "                       block, empty lines as one blank, --stop 9999 unless set\n"
           "      --check          list the files formatting would change; exit 1 if any\n"
           "      --diff           show those changes as a unified diff; exit 1 if any\n"
           "  -j, --jobs N         format N files at once (default: one per core)\n"
           "      --stdin-filename NAME, --assume-filename NAME\n"
           "                       choose the template of standard input as for NAME\n"
           "      --print-config FILE  show the template, indent step and line ends that\n"
           "                       FILE gets, and where each comes from\n"
           "      --print-rules    show the rule set that the template of -t builds\n"
           "      --lint, --check-template  warn of likely mistakes in the template of -t;\n"
           "                       exit 1 if there are any\n"
           "  -q, --quiet          no messages but errors\n"
           "  -h, --help           show this help\n"
           "  -V, --version        show the version\n"
           "\n"
           "Exit status: 0 done, 1 --check or --diff found changes (or --lint warnings),\n"
           "2 usage or file error, 3 template error.\n";
}

}  // namespace pralo
