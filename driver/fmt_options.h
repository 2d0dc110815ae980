// The command line of pralofmt.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rules/style_settings.h"

namespace pralo {

struct fmt_options {
    std::string template_path;       // a template file, or the name of a shipped template
    std::vector<std::string> files;  // empty: standard input
    std::string output_path;
    std::string stdin_filename;     // the name standard input is formatted as
    std::string print_config_file;  // --print-config FILE
    bool in_place = false;
    bool backup = false;
    std::optional<bool> header;  // --header or --no-header, whichever came last
    // Set from the above once parsed: the classic output has the header block unless told
    // otherwise, the plain one only when asked.
    bool no_header = true;
    bool classic = false;
    bool check = false;
    bool diff = false;
    bool print_rules = false;
    bool lint = false;
    bool quiet = false;
    bool help = false;
    bool version = false;
    std::string start_text;  // empty: not given
    std::string stop_text;   // empty: not given
    std::string indent_text = "0";
    unsigned jobs = 0;      // 0: one per core
    style_overrides style;  // --indent-size, --brackets, --case-labels
};

struct fmt_usage_error {
    std::string message;
};

// Parses the arguments after the program name; gives the options or what is wrong with them.
std::optional<fmt_usage_error> parse_fmt_options(const std::vector<std::string>& args,
                                                 fmt_options& options);

std::string fmt_usage_text();

}  // namespace pralo
