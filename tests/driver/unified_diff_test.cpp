#include "driver/unified_diff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "apply_diff.h"
#include "files/shared_source.h"
#include "support/memory_files.h"

namespace pralo {
namespace {

using testing::apply_diff;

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
    // Past the search limit the text is compared in parts.
    std::string all_new;
    for (int i = 0; i < 3000; ++i) all_new += "other " + std::to_string(i) + "\n";
    EXPECT_EQ(apply_diff(before, unified_diff(before, all_new, "a", "b")), all_new);
}

TEST(unified_diff, changes_past_one_searchs_reach_stay_as_small_as_they_are) {
    std::string before, after;
    for (int i = 0; i < 12000; ++i) {
        before += "line " + std::to_string(i) + "\n";
        after += (i % 5 == 0 ? "changed " : "line ") + std::to_string(i) + "\n";
    }
    std::string diff = unified_diff(before, after, "a", "b");
    EXPECT_EQ(apply_diff(before, diff), after);
    std::size_t removed = 0, inserted = 0;
    for (std::size_t at = diff.find("\n-"); at != std::string::npos; at = diff.find("\n-", at + 1))
        ++removed;
    for (std::size_t at = diff.find("\n+"); at != std::string::npos; at = diff.find("\n+", at + 1))
        ++inserted;
    // The header's two lines count once each.
    EXPECT_EQ(removed, 2400u);
    EXPECT_EQ(inserted, 2401u);
}

TEST(unified_diff, lines_common_to_many_places_do_not_lead_a_long_change_astray) {
    // Every line but the blank ones and the closing braces changes: far more differences than
    // one search follows. Each kept line should stay where it was.
    std::string before, after;
    for (int i = 0; i < 1500; ++i) {
        std::string n = std::to_string(i);
        before += i % 7 == 0 ? "\n" : i % 5 == 0 ? "}\n" : "  old " + n + "\n";
        after += i % 7 == 0 ? "\n" : i % 5 == 0 ? "}\n" : "    new " + n + "\n";
    }
    std::string diff = unified_diff(before, after, "a", "b");
    EXPECT_EQ(apply_diff(before, diff), after);
    std::size_t removed = 0;
    for (std::size_t at = diff.find("\n-"); at != std::string::npos; at = diff.find("\n-", at + 1))
        ++removed;
    std::size_t changed = 0;
    for (int i = 0; i < 1500; ++i) changed += i % 7 != 0 && i % 5 != 0;
    EXPECT_EQ(removed, changed);
}

// The diff of `old_text` and `new_text` as --diff makes it: the old text read by a run that
// writes the new one in pieces of `piece` bytes, and by the diff as far as the run has read.
// Long hunks wait in scratch files of `scratch_space` when it is given.
std::string streamed_diff(const std::string& old_text, const std::string& new_text,
                          std::size_t piece, file_services* scratch_space = nullptr) {
    string_source source(old_text);
    shared_source shared(source);
    string_sink out;
    std::uint64_t taken = 0;
    diff_stream diff(
        shared.second(), out, "a", "b", [&taken] { return taken; }, scratch_space);
    std::string buffer(piece, '\0');
    for (std::size_t at = 0; at < new_text.size(); at += piece) {
        std::ptrdiff_t count = shared.first().read(buffer.data(), buffer.size());
        taken += static_cast<std::uint64_t>(std::max<std::ptrdiff_t>(count, 0));
        EXPECT_TRUE(diff.write(std::string_view(new_text).substr(at, piece)));
    }
    while (shared.first().read(buffer.data(), buffer.size()) > 0) {
    }
    EXPECT_TRUE(diff.finish());
    EXPECT_EQ(diff.changed(), old_text != new_text);
    return out.text;
}

// Whether a line put in comes right before one taken out.
bool puts_in_before_taking_out(const std::string& diff) {
    for (std::size_t at = diff.find("\n+"); at != std::string::npos;
         at = diff.find("\n+", at + 1)) {
        std::size_t end = diff.find('\n', at + 1);
        if (end != std::string::npos && diff.compare(end, 2, "\n-") == 0) {
            return true;
        }
    }
    return false;
}

// Patch takes a hunk with more context on one side than the other for one at an end of the
// file; every other hunk must have as much before its changes as after them.
void expect_even_context(const std::string& diff, std::size_t old_lines) {
    std::istringstream in(diff);
    std::string line;
    std::vector<std::string> hunk;
    std::size_t start = 0, count = 0;
    auto check = [&] {
        if (hunk.empty()) {
            return;
        }
        auto context = [](auto begin, auto end) {
            return static_cast<std::size_t>(
                std::find_if(begin, end, [](const std::string& l) { return l[0] != ' '; }) - begin);
        };
        std::size_t before = context(hunk.begin(), hunk.end());
        std::size_t after = context(hunk.rbegin(), hunk.rend());
        bool at_an_end = start <= 1 || start + count - 1 >= old_lines;
        EXPECT_TRUE(before == after || at_an_end) << "hunk at " << start;
        hunk.clear();
    };
    while (std::getline(in, line)) {
        if (line.starts_with("@@")) {
            check();
            start = std::stoul(line.substr(4));
            count = std::stoul(line.substr(line.find(',') + 1));
        } else if (!line.starts_with("---") && !line.starts_with("+++") &&
                   !line.starts_with("\\")) {
            hunk.push_back(line);
        }
    }
    check();
}

TEST(diff_stream, gives_the_whole_texts_diff_where_they_fit_in_its_window) {
    std::string lines;
    for (int i = 0; i < 400; ++i) lines += "line " + std::to_string(i) + "\n";
    std::string changed = lines;
    changed.replace(changed.find("line 7\n"), 7, "seven\n").append("tail without end");
    std::string every;
    for (int i = 0; i < 400; ++i) every += "  line " + std::to_string(i) + "\n";
    for (const auto& [old_text, new_text] : std::vector<std::pair<std::string, std::string>>{
             {lines, lines},
             {lines, changed},
             {lines, every},
             {"", "a\n"},
             {"a", "a\n"},
             {"a\nb\n", ""},
         }) {
        for (std::size_t piece : {1u, 7u, 4096u}) {
            EXPECT_EQ(streamed_diff(old_text, new_text, piece),
                      unified_diff(old_text, new_text, "a", "b"))
                << piece;
        }
    }
}

TEST(diff_stream, a_long_text_is_compared_a_window_at_a_time_and_the_diff_still_applies) {
    struct example {
        const char* what;
        std::string old_text;
        std::string new_text;
    };
    std::string old_text, scattered, every, middle, fewer;
    // Some 440 kB, several windows.
    for (int i = 0; i < 20000; ++i) {
        std::string line = "    statement(" + std::to_string(i) + ");\n";
        old_text += line;
        scattered += i % 997 == 0 ? "  " + line : line;
        every += "  " + line;
        middle += i >= 100 && i < 19900 ? "  " + line : line;
        if (i % 3 != 0)
            fewer += line;
    }
    for (const example& e : std::vector<example>{
             {"a change here and there", old_text, scattered},
             {"every line changed", old_text, every},
             {"every line changed but a few at either end", old_text, middle},
             {"lines taken out", old_text, fewer},
             {"lines put in", fewer, old_text},
         }) {
        std::string diff = streamed_diff(e.old_text, e.new_text, 65536);
        EXPECT_EQ(apply_diff(e.old_text, diff), e.new_text) << e.what;
        expect_even_context(diff, 20000);
        // No hunk is held whole: a long change comes as several.
        std::size_t longest = 0;
        for (std::size_t at = diff.find("\n@@"); at != std::string::npos;) {
            std::size_t next = diff.find("\n@@", at + 1);
            longest = std::max(longest, (next == std::string::npos ? diff.size() : next) - at);
            at = next;
        }
        EXPECT_LT(longest, std::size_t{1} << 18) << e.what;
        // A change reads as the lines taken out and then those put in, however many
        // searches it took to find.
        EXPECT_FALSE(puts_in_before_taking_out(diff)) << e.what;
    }
}

std::size_t hunk_count(const std::string& diff) {
    std::size_t count = diff.starts_with("@@") ? 1 : 0;
    for (std::size_t at = diff.find("\n@@"); at != std::string::npos;
         at = diff.find("\n@@", at + 1)) {
        ++count;
    }
    return count;
}

// Some 440 kB of lines, the same with every line changed, and with all but a few at either end.
struct long_change {
    std::string old_text, every, middle;
};

long_change long_change_texts() {
    long_change texts;
    for (int i = 0; i < 20000; ++i) {
        std::string line = "    statement(" + std::to_string(i) + ");\n";
        texts.old_text += line;
        texts.every += "  " + line;
        texts.middle += i >= 100 && i < 19900 ? "  " + line : line;
    }
    return texts;
}

// A tool that trusts context, as git apply does, takes a hunk without context only at an end
// of the file: a long change must come as one hunk, held apart rather than cut.
TEST(diff_stream, a_long_change_is_one_hunk_held_in_scratch_files) {
    auto [old_text, every, middle] = long_change_texts();
    for (const std::string* new_text : {&every, &middle}) {
        memory_files scratch_space;
        std::string diff = streamed_diff(old_text, *new_text, 65536, &scratch_space);
        EXPECT_EQ(hunk_count(diff), 1u);
        EXPECT_EQ(apply_diff(old_text, diff), *new_text);
        expect_even_context(diff, 20000);
        EXPECT_FALSE(puts_in_before_taking_out(diff));
        EXPECT_GT(scratch_space.scratch_files_made(), 0);
    }
    // A hunk of a change in the middle has its three lines of context on both sides.
    memory_files scratch_space;
    std::string diff = streamed_diff(old_text, middle, 65536, &scratch_space);
    EXPECT_EQ(diff.substr(diff.find("@@"), 27), "@@ -98,19806 +98,19806 @@\n ");
}

TEST(diff_stream, without_scratch_files_a_long_change_comes_in_pieces_that_apply) {
    auto [old_text, every, middle] = long_change_texts();
    memory_files scratch_space;
    scratch_space.fail(file_step::create_scratch, EMFILE);
    std::string diff = streamed_diff(old_text, every, 65536, &scratch_space);
    EXPECT_GT(hunk_count(diff), 1u);
    EXPECT_EQ(apply_diff(old_text, diff), every);
}

// A long change that cannot be held whole is an error, not a diff with a hole in it.
TEST(diff_stream, a_scratch_file_that_fails_fails_the_diff) {
    auto [old_text, every, middle] = long_change_texts();
    for (auto fault : {+[](memory_files& files) { files.limit_scratch(30000); },
                       +[](memory_files& files) { files.fail(file_step::read_scratch, EIO); }}) {
        memory_files scratch_space;
        fault(scratch_space);
        string_source source(old_text);
        shared_source shared(source);
        string_sink out;
        diff_stream diff(
            shared.second(), out, "a", "b", [] { return std::uint64_t{0}; }, &scratch_space);
        EXPECT_TRUE(diff.write(every));
        EXPECT_FALSE(diff.finish());
        EXPECT_NE(diff.scratch_error(), 0);
    }
}

}  // namespace
}  // namespace pralo
