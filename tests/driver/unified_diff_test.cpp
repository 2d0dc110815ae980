#include "driver/unified_diff.h"

#include <gtest/gtest.h>

#include <sstream>

namespace pralo {
namespace {

// Applies a unified diff to `old_text`, trusting only the hunks' line numbers and lines.
std::string apply_diff(const std::string& old_text, const std::string& diff) {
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

TEST(unified_diff, is_empty_for_equal_texts) {
    EXPECT_EQ(unified_diff("a\nb\n", "a\nb\n", "x", "y"), "");
}

TEST(unified_diff, shows_a_change_with_three_lines_of_context) {
    EXPECT_EQ(unified_diff("1\n2\n3\n4\n5\n6\n7\n8\n", "1\n2\n3\n4\nfive\n6\n7\n8\n", "old", "new"),
              "--- old\n+++ new\n@@ -2,7 +2,7 @@\n 2\n 3\n 4\n-5\n+five\n 6\n 7\n 8\n");
    EXPECT_EQ(unified_diff("", "a\n", "old", "new"), "--- old\n+++ new\n@@ -0,0 +1,1 @@\n+a\n");
    EXPECT_EQ(unified_diff("a", "a\n", "o", "n"),
              "--- o\n+++ n\n@@ -1,1 +1,1 @@\n-a\n\\ No newline at end of file\n+a\n");
}

TEST(unified_diff, applying_the_diff_gives_the_new_text) {
    std::string before, after;
    for (int i = 0; i < 400; ++i) {
        before += "line " + std::to_string(i) + "\n";
        if (i % 37 == 5)
            after += "inserted " + std::to_string(i) + "\n";
        if (i % 23 != 7)
            after += (i % 41 == 3 ? "changed " : "line ") + std::to_string(i) + "\n";
    }
    after += "tail without end";
    std::string diff = unified_diff(before, after, "a", "b");
    EXPECT_EQ(apply_diff(before, diff), after);
    // Past the search limit the diff is longer but still correct.
    std::string all_new;
    for (int i = 0; i < 3000; ++i) all_new += "other " + std::to_string(i) + "\n";
    EXPECT_EQ(apply_diff(before, unified_diff(before, all_new, "a", "b")), all_new);
}

}  // namespace
}  // namespace pralo
