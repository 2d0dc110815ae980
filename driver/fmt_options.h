// The command line of pralofmt.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pralo {

struct fmt_options {
    std::string template_path;
    std::vector<std::string> files;  // empty: standard input
    std::string output_path;
    bool in_place = false;
    bool backup = false;
    bool no_header = false;
    bool check = false;
    bool diff = false;
    bool print_rules = false;
    bool help = false;
    bool version = false;
    std::string start_text = "1";
    std::string stop_text = "9999";
    std::string indent_text = "0";
    unsigned jobs = 0;  // 0: one per core
};

struct fmt_usage_error {
    std::string message;
};

// Parses the arguments after the program name; gives the options or what is wrong with them.
std::optional<fmt_usage_error> parse_fmt_options(const std::vector<std::string>& args,
                                                 fmt_options& options);

std::string fmt_usage_text();

}  // namespace pralo
