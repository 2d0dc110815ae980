#include <algorithm>

#include "engine/formatter.h"
#include "rules/scan.h"

namespace pralo {

namespace {

struct found_comment {
    std::size_t index;
    std::size_t pair;  // index of the open token in the comment list
};

// The first open token, in list order, that occurs in the line, at its first occurrence.
bool find_comment(const format_rules& rules, std::string_view line, found_comment& found) {
    const auto& comments = rules.comment_list;
    for (std::size_t i = 0; i + 1 < comments.size(); i += 2) {
        std::size_t index = line.find(comments[i]);
        if (index != std::string_view::npos) {
            found = {index, i};
            return true;
        }
    }
    return false;
}

bool contains(std::string_view text, std::string_view needle) {
    return text.find(needle) != std::string_view::npos;
}

void convert_case_range(std::string& line, std::size_t from, std::size_t end,
                        std::uint16_t comment_case) {
    for (std::size_t i = from; i < end; ++i) {
        line[i] = in_comment_case(line[i], comment_case);
    }
}

void convert_case(std::string& line, std::size_t from, std::uint16_t comment_case) {
    convert_case_range(line, from, line.size(), comment_case);
}

// The character right after a comment open token switches formatting on or off.
void read_switch(std::string_view line, std::size_t after_open, bool& format_on) {
    if (after_open < line.size() && line[after_open] == '+') {
        format_on = true;
    } else if (after_open < line.size() && line[after_open] == '-') {
        format_on = false;
    }
}

}  // namespace

void formatter::comment_pass() {
    leading_comment = false;
    if (rules_.comment_list.size() < 2) {
        return;
    }
    if (work_carried_) {
        carried_comment_pass();
        return;
    }
    if (comment_open) {
        // The tokens put around the line are tracked like those of the source.
        untracked_line_ = false;
        bool closes = contains(work_line(), comment_close_);
        work_line().insert(0, 1, ' ');
        work_line().insert(0, comment_token_);
        if (closes) {
            comment_open = false;
        } else {
            work_line().push_back(' ');
            work_line().append(comment_close_);
        }
        return;
    }
    // Most lines hold no open token, which one look at the bytes that begin them tells
    // sooner than a search for each token.
    found_comment found{};
    if (!tracked_.may_open_comment(work_line()) || !find_comment(rules_, work_line(), found)) {
        return;
    }
    comment_token_ = rules_.comment_list[found.pair];
    comment_close_ = rules_.comment_list[found.pair + 1];
    read_switch(work_line(), found.index + comment_token_.size(), format_on);
    leading_comment = static_cast<int>(found.index) == first_nonblank(work_line());
    if (!contains(work_line(), comment_close_)) {
        comment_open = true;
        work_line().push_back(' ');
        work_line().append(comment_close_);
    }
    convert_case(work_line(), found.index, rules_.comment_case);
}

// The same for a piece of a split line, found in the split line from where the piece begins;
// what would change the piece's length fills the work line first.
void formatter::carried_comment_pass() {
    if (comment_open) {
        fill_work();
        comment_pass();
        return;
    }
    const auto& comments = rules_.comment_list;
    found_comment found{};
    bool any = false;
    for (std::size_t i = 0; i + 1 < comments.size() && !any; i += 2) {
        std::size_t at = carry_.find(comments[i], work_at_);
        if (at != std::string::npos) {
            found = {at - work_at_, i};
            any = true;
        }
    }
    if (!any) {
        return;
    }
    comment_token_ = comments[found.pair];
    comment_close_ = comments[found.pair + 1];
    std::string_view line = work_text();
    read_switch(line, found.index + comment_token_.size(), format_on);
    leading_comment = static_cast<int>(found.index) == first_nonblank(line);
    if (carry_.find(comment_close_, work_at_) == std::string::npos) {
        fill_work();
        comment_open = true;
        work_line().push_back(' ');
        work_line().append(comment_close_);
        convert_case(work_line(), found.index, rules_.comment_case);
        return;
    }
    convert_carried_comment(work_at_ + found.index);
}

// Converting is the same however often it is done: the bytes converted before are left.
void formatter::convert_carried_comment(std::size_t from) {
    std::size_t end = std::min(carry_.converted_at, carry_.text.size());
    if (rules_.comment_case == 0 || from >= end) {
        return;
    }
    std::string& text = carry_.text;
    convert_case_range(text, from, end, rules_.comment_case);
    carry_.converted_at = from;
    // The bytes found before may have changed.
    carry_.searches.clear();
}

void formatter::format_switch() {
    // A comment left open by a formatted line may end on a copied one; if that went
    // unnoticed, the formatted lines after the copy would be wrapped in comment tokens.
    if (comment_open && contains(work_line(), comment_close_)) {
        comment_open = false;
    }
    if (!tracked_.may_open_comment(work_line())) {
        return;
    }
    const auto& comments = rules_.comment_list;
    for (std::size_t i = 0; i + 1 < comments.size(); i += 2) {
        std::size_t index = work_line().find(comments[i]);
        if (index == std::string::npos) {
            continue;
        }
        read_switch(work_line(), index + comments[i].size(), format_on);
    }
}

void place_comment(std::string& line, const format_rules& rules) {
    if (line.size() == 1) {
        return;
    }
    found_comment found{};
    if (!find_comment(rules, line, found)) {
        return;
    }
    place_comment_at(line, found.index, rules);
}

void place_comment_at(std::string& line, std::size_t at, const format_rules& rules) {
    if (line.size() == 1) {
        return;
    }
    auto column = static_cast<std::ptrdiff_t>(rules.comment_column);
    auto length = static_cast<std::ptrdiff_t>(line.size());
    if (length <= column) {
        line.insert(at, static_cast<std::size_t>(column - length), ' ');
        return;
    }
    if (static_cast<int>(at) == first_nonblank(line)) {
        return;
    }
    std::size_t gap = 0;
    while (gap < at && line[at - gap - 1] == ' ') {
        ++gap;
    }
    auto excess = static_cast<std::size_t>(length - column);
    if (excess < gap) {
        line.erase(at - excess, excess);
    } else if (gap >= 2) {
        line.erase(at - gap, gap - 2);
    }
}

}  // namespace pralo
