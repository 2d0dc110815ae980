// The headless formatter: pralofmt's whole program, giving its exit status.
#pragma once

#include <string>
#include <vector>

namespace pralo {

enum fmt_status : int {
    fmt_done = 0,
    fmt_changes_found = 1,
    fmt_usage_or_file_error = 2,
    fmt_template_error = 3,
};

int run_pralofmt(const std::vector<std::string>& args);

}  // namespace pralo
