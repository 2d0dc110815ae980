// A unified diff of two texts, line by line.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/output.h"
#include "files/shared_source.h"

namespace pralo {

// Empty when the texts are equal; otherwise "--- old_label", "+++ new_label" and hunks with
// three lines of context.
std::string unified_diff(std::string_view old_text, std::string_view new_text,
                         std::string_view old_label, std::string_view new_label);

// Hunks with three lines of context from an edit script given a line at a time, each written
// once it is settled; the header goes before the first.
class hunk_writer {
  public:
    using writer = std::function<void(std::string_view)>;
    hunk_writer(std::string_view old_label, std::string_view new_label, writer out);

    void keep(std::string_view line);
    void remove(std::string_view line);
    void insert(std::string_view line);
    void finish();
    bool wrote_any() const { return wrote_any_; }

  private:
    static constexpr std::size_t context = 3;
    // A hunk whose lines grow past this is written as it stands, and the next goes on from
    // there, so that no hunk is held whole however long the change.
    static constexpr std::size_t most_held = std::size_t{1} << 18;

    void change(char mark, std::string_view line);
    void split();
    void close(std::size_t trailing);
    void emit();

    std::string header_;
    writer out_;
    bool wrote_any_ = false;
    std::size_t old_at_ = 0;  // the index of the next old line
    std::size_t new_at_ = 0;
    std::deque<std::string> before_;  // the last kept lines, outside a hunk
    bool in_hunk_ = false;
    bool hunk_changes_ = false;
    bool continued_ = false;         // the hunk is a piece of a long one, written in pieces
    std::size_t leading_count_ = 0;  // the kept lines that begin the body
    std::size_t leading_bytes_ = 0;
    std::string body_;
    std::size_t old_start_ = 0;
    std::size_t new_start_ = 0;
    std::size_t old_count_ = 0;
    std::size_t new_count_ = 0;
    std::vector<std::string> kept_after_;  // kept lines after the hunk's last change
};

// The unified diff of an old text and a new one written to this sink, written to `out` as it
// is found. The old text is the second reader's of `shared`, whose first reader makes the new
// text: it is read as far as that one has read. Texts that fit in a window together get the
// diff that unified_diff gives; longer ones are compared a window of lines at a time, so that
// neither is held whole.
class diff_stream : public output_sink {
  public:
    diff_stream(shared_source& shared, output_sink& out, std::string_view old_label,
                std::string_view new_label);
    bool write(std::string_view bytes) override;
    int error() const override { return out_.error(); }
    // The new text is complete: what is left of the diff is written. False when the old text
    // could not be read or the output not written.
    bool finish();
    bool changed() const { return hunks_.wrote_any(); }
    bool output_failed() const { return out_failed_; }

  private:
    static constexpr std::size_t window = std::size_t{1} << 17;
    using lines = std::deque<std::string>;

    bool read_old_line();
    // Settles what can be of the two windows; `old_whole` and `new_whole` say whether each
    // holds the rest of its text.
    void settle(bool old_whole, bool new_whole);
    static void take(lines& from, std::size_t& bytes, std::size_t count);

    shared_source& shared_;
    output_sink& out_;
    bool out_failed_ = false;
    hunk_writer hunks_;
    std::vector<char> buffer_ = std::vector<char>(1 << 16);
    std::size_t buffer_begin_ = 0;
    std::size_t buffer_end_ = 0;
    bool old_ended_ = false;
    bool old_failed_ = false;
    std::string old_partial_;
    std::string new_partial_;
    lines old_lines_;
    lines new_lines_;
    std::size_t old_bytes_ = 0;
    std::size_t new_bytes_ = 0;
    bool windowed_ = false;
};

}  // namespace pralo
