// A unified diff of two texts, line by line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/output.h"
#include "files/file_services.h"
#include "rules/text_reader.h"

namespace pralo {

// Empty when the texts are equal; otherwise "--- old_label", "+++ new_label" and hunks with
// three lines of context.
std::string unified_diff(std::string_view old_text, std::string_view new_text,
                         std::string_view old_label, std::string_view new_label);

enum class diff_edit : unsigned char { keep, remove, insert };

// The search's working memory, kept from one search to the next: a search for each stretch
// of a long text would otherwise allocate it again each time.
struct diff_search {
    std::vector<long> ends;            // the furthest point reached on each diagonal
    std::vector<std::uint32_t> trace;  // what each round began with
    std::vector<diff_edit> reversed;
    std::vector<diff_edit> script;
};

// Lines kept in slots that are used again, so that keeping a line allocates nothing once the
// slots have grown to the lines' lengths.
class kept_lines {
  public:
    void push(std::string_view line) {
        if (count_ == slots_.size()) {
            slots_.emplace_back();
        }
        slots_[count_++].assign(line);
    }
    // Keeps only the last `count` lines.
    void keep_last(std::size_t count);
    void clear() { count_ = 0; }
    std::size_t size() const { return count_; }
    const std::string& operator[](std::size_t i) const { return slots_[i]; }

  private:
    std::vector<std::string> slots_;
    std::size_t count_ = 0;
};

// Lines one after another in one buffer, taken from the front, with the last one open until
// its end is known: no allocation for each line.
class line_window {
  public:
    // Adds text: each LF ends a line.
    void add(std::string_view bytes);
    // Ends the last line, which the text ends without an LF.
    void close() {
        if (text_.size() > complete_end()) {
            end_line();
        }
    }
    std::size_t size() const { return ends_.size() - first_; }
    // Whether line i is line j of `other`: most lines a search compares differ, and their
    // hashes tell it at once.
    bool same(std::size_t i, const line_window& other, std::size_t j) const {
        return hashes_[first_ + i] == other.hashes_[other.first_ + j] && (*this)[i] == other[j];
    }
    std::string_view operator[](std::size_t i) const {
        std::size_t start = i == 0 ? front_ : ends_[first_ + i - 1];
        return std::string_view(text_).substr(start, ends_[first_ + i] - start);
    }
    // The bytes of the complete lines.
    std::size_t bytes() const { return complete_end() - front_; }
    void take(std::size_t count);

  private:
    static constexpr std::size_t most_taken = std::size_t{1} << 13;
    std::size_t complete_end() const { return first_ == ends_.size() ? front_ : ends_.back(); }
    void end_line();

    std::string text_;
    std::vector<std::size_t> ends_;      // where each line ends in text_
    std::vector<std::uint32_t> hashes_;  // enough to tell most unequal lines apart
    std::size_t first_ = 0;              // the first line not taken
    std::size_t front_ = 0;              // where it begins
};

// Hunks with three lines of context from an edit script given a line at a time, each written
// once it is settled; the header goes before the first.
class hunk_writer {
  public:
    using writer = std::function<void(std::string_view)>;
    // With `scratch_space`, what a long hunk holds past a few kilobytes waits in scratch files
    // until the hunk is written whole; without it, or where none can be made, the hunk is
    // written in pieces with no context between them, which patch takes and git apply not.
    hunk_writer(std::string_view old_label, std::string_view new_label, writer out,
                file_services* scratch_space = nullptr);

    void keep(std::string_view line);
    void remove(std::string_view line);
    void insert(std::string_view line);
    void finish();
    bool wrote_any() const { return wrote_any_; }
    // 0, or the system's reason when a hunk could not be held in a scratch file or read back
    // from it: the diff written is then incomplete.
    int scratch_error() const { return scratch_error_; }

  private:
    static constexpr std::size_t context = 3;
    // What a hunk holds in memory: past this it goes on in scratch files, or is written as it
    // stands and the next goes on from there, so that no hunk is held whole in memory however
    // long the change.
    static constexpr std::size_t most_held = std::size_t{1} << 14;

    // Text of the hunk held in a scratch file, before what is held in memory.
    struct held_apart {
        std::unique_ptr<scratch_file> file;
        std::size_t size = 0;
    };

    void change(char mark, std::string_view line);
    bool hold_apart();
    bool open_scratch();
    void move_to(held_apart& into, std::string& text);
    void write_to(held_apart& into, std::string_view text);
    void copy_out(held_apart& from, const writer& to);
    void split();
    void take_inserted();
    void close(std::size_t trailing);
    void emit();

    std::string header_;
    writer out_;
    bool wrote_any_ = false;
    std::size_t old_at_ = 0;  // the index of the next old line
    std::size_t new_at_ = 0;
    kept_lines before_;  // the last kept lines, outside a hunk
    bool in_hunk_ = false;
    bool hunk_changes_ = false;
    bool continued_ = false;         // the hunk is a piece of a long one, written in pieces
    std::size_t leading_count_ = 0;  // the kept lines that begin the body
    std::size_t leading_bytes_ = 0;
    std::string body_;
    std::string inserted_;  // the lines put in by the change going on, after its removed ones
    std::size_t old_start_ = 0;
    std::size_t new_start_ = 0;
    std::size_t old_count_ = 0;
    std::size_t new_count_ = 0;
    kept_lines kept_after_;  // kept lines after the hunk's last change
    file_services* scratch_space_;
    bool scratch_tried_ = false;
    held_apart body_apart_;      // what comes before body_
    held_apart inserted_apart_;  // what comes before inserted_
    std::string copy_buffer_;
    int scratch_error_ = 0;
};

// The unified diff of an old text and a new one written to this sink, written to `out` as it
// is found. The old text is read as far as `taken` says the run that makes the new one has
// taken lines of it, so that both windows hold the same stretch. Texts that fit in a window
// together get the diff that unified_diff gives; longer ones are compared a window of lines at a
// time, so that neither is held whole.
class diff_stream : public output_sink {
  public:
    // Long hunks wait in scratch files from `scratch_space` when it is given (see hunk_writer).
    diff_stream(byte_source& old_text, output_sink& out, std::string_view old_label,
                std::string_view new_label, std::function<std::uint64_t()> taken,
                file_services* scratch_space = nullptr);
    bool write(std::string_view bytes) override;
    int error() const override { return out_.error(); }
    // The new text in pieces of a window at most, so that the two windows, settled once they
    // hold two, never hold much more; the old one is best read in pieces of the same size.
    static constexpr std::size_t piece = std::size_t{1} << 13;
    std::size_t piece_size() const override { return piece; }
    // The new text is complete: what is left of the diff is written. False when the old text
    // could not be read or the output not written.
    bool finish();
    bool changed() const { return hunks_.wrote_any(); }
    // The system's reason when a long hunk could not be held in a scratch file; else 0.
    int scratch_error() const { return hunks_.scratch_error(); }
    bool output_failed() const { return out_failed_; }

  private:
    // Each text held at a time: with eight files diffed side by side, 16 kB took 0.6 MB more
    // for the same changes within a hundredth of a per cent.
    static constexpr std::size_t window = std::size_t{1} << 13;
    static constexpr std::size_t out_block = std::size_t{1} << 13;

    void put(std::string_view text);
    void flush_out();
    bool read_old(std::size_t most);
    // Settles what can be of the two windows; `old_whole` and `new_whole` say whether each
    // holds the rest of its text.
    void settle(bool old_whole, bool new_whole);
    void settle_down(bool new_whole);

    byte_source& old_text_;
    std::function<std::uint64_t()> taken_;
    std::uint64_t old_read_ = 0;  // the bytes of the old text on the window or past it
    output_sink& out_;
    bool out_failed_ = false;
    std::string pending_;  // diff text not yet written to out_
    hunk_writer hunks_;
    std::vector<char> buffer_ = std::vector<char>(piece);
    bool old_ended_ = false;
    bool old_failed_ = false;
    line_window old_lines_;
    line_window new_lines_;
    bool windowed_ = false;
    diff_search search_;
};

}  // namespace pralo
