#include "driver/unified_diff.h"

#include <algorithm>
#include <vector>

namespace pralo {

namespace {

enum class edit { keep, remove, insert };

std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return lines;
}

using lines_t = std::vector<std::string_view>;

// Shortest edit script of a[a0,a1) into b[b0,b1) by the greedy forward search; past
// `limit` differences the range is taken as removed and inserted whole, which is still a
// correct, if longer, diff.
void edit_script(const lines_t& a, const lines_t& b, std::size_t a0, std::size_t a1, std::size_t b0,
                 std::size_t b1, std::vector<edit>& script) {
    const long n = static_cast<long>(a1 - a0);
    const long m = static_cast<long>(b1 - b0);
    const long limit = std::min<long>(n + m, 2048);
    const long offset = limit + 1;
    std::vector<long> v(static_cast<std::size_t>(2 * offset + 1), 0);
    std::vector<std::vector<long>> trace;
    long found = -1;
    for (long d = 0; d <= limit && found < 0; ++d) {
        trace.push_back(v);
        for (long k = -d; k <= d; k += 2) {
            long x = (k == -d || (k != d && v[offset + k - 1] < v[offset + k + 1]))
                         ? v[offset + k + 1]
                         : v[offset + k - 1] + 1;
            long y = x - k;
            while (x < n && y < m && a[a0 + x] == b[b0 + y]) {
                ++x;
                ++y;
            }
            v[offset + k] = x;
            if (x >= n && y >= m) {
                found = d;
                break;
            }
        }
    }
    if (found < 0) {
        script.insert(script.end(), static_cast<std::size_t>(n), edit::remove);
        script.insert(script.end(), static_cast<std::size_t>(m), edit::insert);
        return;
    }
    std::vector<edit> reversed;
    long x = n;
    long y = m;
    for (long d = found; d > 0; --d) {
        const std::vector<long>& previous = trace[static_cast<std::size_t>(d)];
        long k = x - y;
        bool down = k == -d || (k != d && previous[offset + k - 1] < previous[offset + k + 1]);
        long previous_k = down ? k + 1 : k - 1;
        long previous_x = previous[offset + previous_k];
        long previous_y = previous_x - previous_k;
        while (x > previous_x && y > previous_y) {
            reversed.push_back(edit::keep);
            --x;
            --y;
        }
        reversed.push_back(down ? edit::insert : edit::remove);
        x = previous_x;
        y = previous_y;
    }
    while (x > 0 && y > 0) {
        reversed.push_back(edit::keep);
        --x;
        --y;
    }
    script.insert(script.end(), reversed.rbegin(), reversed.rend());
}

void append_line(std::string& out, char mark, std::string_view line) {
    out += mark;
    out += line;
    if (line.empty() || line.back() != '\n') {
        out += "\n\\ No newline at end of file\n";
    }
}

std::string range_text(std::size_t start, std::size_t count) {
    // An empty range names the line before it.
    std::size_t first = count == 0 ? start : start + 1;
    return std::to_string(first) + "," + std::to_string(count);
}

}  // namespace

std::string unified_diff(std::string_view old_text, std::string_view new_text,
                         std::string_view old_label, std::string_view new_label) {
    if (old_text == new_text) {
        return {};
    }
    lines_t a = split_lines(old_text);
    lines_t b = split_lines(new_text);
    std::size_t prefix = 0;
    while (prefix < a.size() && prefix < b.size() && a[prefix] == b[prefix]) {
        ++prefix;
    }
    std::size_t suffix = 0;
    while (suffix < a.size() - prefix && suffix < b.size() - prefix &&
           a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix]) {
        ++suffix;
    }
    std::vector<edit> script(prefix, edit::keep);
    edit_script(a, b, prefix, a.size() - suffix, prefix, b.size() - suffix, script);
    script.insert(script.end(), suffix, edit::keep);

    constexpr std::size_t context = 3;
    std::string out = "--- " + std::string(old_label) + "\n+++ " + std::string(new_label) + "\n";
    std::size_t i = 0;
    std::size_t ai = 0;
    std::size_t bi = 0;
    while (i < script.size()) {
        if (script[i] == edit::keep) {
            ++i, ++ai, ++bi;
            continue;
        }
        // A hunk: back up over the context, then run until a long enough stretch of kept lines.
        std::size_t back = std::min({context, ai, i});
        std::size_t start = i - back;
        std::size_t a_start = ai - back;
        std::size_t b_start = bi - back;
        std::size_t end = i;
        std::size_t kept_run = 0;
        for (std::size_t j = i; j < script.size(); ++j) {
            if (script[j] == edit::keep) {
                if (++kept_run > 2 * context) {
                    break;
                }
            } else {
                kept_run = 0;
                end = j + 1;
            }
        }
        end = std::min(script.size(), end + context);
        std::string body;
        std::size_t a_count = 0;
        std::size_t b_count = 0;
        for (std::size_t j = start; j < end; ++j) {
            switch (script[j]) {
                case edit::keep:
                    append_line(body, ' ', a[a_start + a_count]);
                    ++a_count, ++b_count;
                    break;
                case edit::remove:
                    append_line(body, '-', a[a_start + a_count]);
                    ++a_count;
                    break;
                case edit::insert:
                    append_line(body, '+', b[b_start + b_count]);
                    ++b_count;
                    break;
            }
        }
        out += "@@ -" + range_text(a_start, a_count) + " +" + range_text(b_start, b_count) +
               " @@\n" + body;
        i = end;
        ai = a_start + a_count;
        bi = b_start + b_count;
    }
    return out;
}

}  // namespace pralo
