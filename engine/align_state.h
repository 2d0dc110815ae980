// The bookkeeping of alignment for one line, kept so that each step costs about as much as
// the token it is for: the alignment tokens looked up by text, which of them the line may
// still align, where the held line's alignment tokens stand, and the blanks still to insert.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text_index.h"
#include "rules/format_rules.h"

namespace pralo {

// Blanks to insert before the byte at `at` of a line.
struct blank_run {
    std::size_t at;
    std::size_t count;
};

// Inserts all the runs at once; they are ordered by `at` and lie within `text`.
void insert_blank_runs(std::string& text, const std::vector<blank_run>& runs);

// The blanks of the runs that go before `end` or at it.
inline std::size_t blanks_up_to(const std::vector<blank_run>& runs, std::size_t end) {
    std::size_t total = 0;
    for (const blank_run& run : runs) {
        total += run.at <= end ? run.count : 0;
    }
    return total;
}

class align_state {
  public:
    static constexpr std::size_t none = static_cast<std::size_t>(-1);

    explicit align_state(const std::vector<align_entry>& entries);

    // The first entry whose text is `token`, or none.
    std::size_t find(std::string_view token) const { return index_.find(token); }
    // Where the last text of an entry found in `line` begins, or none.
    std::size_t last_occurrence(std::string_view line) const {
        return index_.empty() ? none : last_occurrence_in(line);
    }

    // A new line: nothing of it is aligned yet and the held line is not read yet.
    void start_line();
    // Whether the entry lies inside a token that the line has aligned already.
    bool skipped(std::size_t entry) const { return skip_stamps_[entry] == stamp_; }
    void note_aligned(std::size_t entry);

    bool held_indexed() const { return held_indexed_; }
    // The held line's processed tokens that are alignment tokens, in the order of the line.
    void index_held_token(std::size_t entry, std::size_t column);
    void finish_held_index();

    struct partner {
        std::size_t token = none;  // its place in the index
        std::size_t column = 0;    // where it stands now
    };
    // The first held token of `entry` no further than `range` from `column`.
    partner find_partner(std::size_t entry, std::size_t column, std::size_t range) const;
    // Blanks go before a held token: it and the tokens after it move right.
    void move_held(std::size_t token, std::size_t count);
    // Blanks go before the work line's token at `at`, as read before any insertion.
    void move_work(std::size_t at, std::size_t count) {
        work_runs_.push_back({at, count});
        work_shift_ += count;
    }
    // How far the insertions so far have moved the work line's tokens still to come.
    std::size_t work_shift() const { return work_shift_; }

    const std::vector<blank_run>& work_runs() const { return work_runs_; }
    // Ordered by position, for insertion.
    const std::vector<blank_run>& held_runs();

  private:
    struct held_token {
        std::size_t column;  // as read, before any insertion
        std::size_t next;    // the next token of the same entry, or none
    };
    std::size_t last_occurrence_in(std::string_view line) const;
    const std::vector<std::size_t>& parts(std::size_t entry);
    std::size_t held_shift(std::size_t token) const;

    std::vector<std::string_view> texts_;
    text_index index_;
    // For each entry, the entries whose text lies inside its own, once asked for.
    std::vector<std::vector<std::size_t>> parts_;
    std::vector<bool> parts_known_;

    // A mark equal to stamp_ belongs to the current line.
    std::uint64_t stamp_ = 1;
    std::vector<std::uint64_t> skip_stamps_;
    std::vector<std::uint64_t> head_stamps_;
    std::vector<std::size_t> heads_;
    std::vector<std::size_t> tails_;
    std::vector<held_token> held_tokens_;
    // How far insertions moved each held token: a Fenwick tree over held_tokens_.
    std::vector<std::size_t> held_moves_;
    bool held_indexed_ = false;
    std::vector<blank_run> work_runs_;
    std::size_t work_shift_ = 0;
    std::vector<blank_run> held_runs_;
};

}  // namespace pralo
