// Applying a unified diff, for the tests of the diffs the programs make.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace pralo::testing {

// Applies a unified diff to `old_text`, trusting only the hunks' line numbers and lines.
inline std::string apply_diff(const std::string& old_text, const std::string& diff) {
    std::vector<std::string> old_lines;
    for (std::size_t at = 0; at < old_text.size();) {
        std::size_t end = old_text.find('\n', at);
        end = end == std::string::npos ? old_text.size() : end + 1;
        old_lines.push_back(old_text.substr(at, end - at));
        at = end;
    }
    std::istringstream in(diff);
    std::string line, result;
    std::size_t next_old = 0;
    std::getline(in, line);
    std::getline(in, line);
    std::string* last = nullptr;
    while (std::getline(in, line)) {
        if (line.starts_with("@@")) {
            std::size_t start = std::stoul(line.substr(4));
            std::size_t count = std::stoul(line.substr(line.find(',') + 1));
            std::size_t first = count == 0 ? start : start - 1;
            for (; next_old < first; ++next_old) result += old_lines[next_old];
            continue;
        }
        if (line == "\\ No newline at end of file") {
            if (last && !last->empty())
                last->pop_back();
            continue;
        }
        std::string text = line.substr(1) + "\n";
        if (line[0] == ' ' || line[0] == '-')
            ++next_old;
        if (line[0] == ' ' || line[0] == '+') {
            result += text;
            last = &result;
        } else {
            static std::string dropped;
            dropped = text;
            last = &dropped;
        }
    }
    for (; next_old < old_lines.size(); ++next_old) result += old_lines[next_old];
    return result;
}

}  // namespace pralo::testing
