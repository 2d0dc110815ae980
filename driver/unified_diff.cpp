#include "driver/unified_diff.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

namespace pralo {

namespace {

using edit = diff_edit;

// Appends the shortest edit script of a[a0, a0 + n) into b[b0, b0 + m), found by the greedy
// forward search, and returns {n, m}. When it has more than `most_differences` differences,
// appends instead one of the scripts of that many that reach furthest into both, and returns
// how far into each it reaches: a stretch of many changes is taken a step at a time.
std::pair<std::size_t, std::size_t> edit_script(const line_window& a, const line_window& b,
                                                std::size_t a0, std::size_t b0, std::size_t a_count,
                                                std::size_t b_count, long most_differences,
                                                diff_search& space, std::vector<edit>& script) {
    // The trace keeps 32 bits for each end: a longer stretch is searched in parts of this many
    // lines, which no window reaches.
    constexpr std::size_t most_lines = std::size_t{1} << 30;
    const long n = static_cast<long>(std::min(a_count, most_lines));
    const long m = static_cast<long>(std::min(b_count, most_lines));
    const long limit = std::min<long>(n + m, most_differences);
    const long offset = limit + 1;
    std::vector<long>& v = space.ends;
    v.assign(static_cast<std::size_t>(2 * offset + 1), 0);
    // What each round began with: the ends the round before reached, on its diagonals -(d - 1),
    // -(d - 3), ..., d - 1, round d's from d * (d - 1) / 2 on. The way back reads no other.
    std::vector<std::uint32_t>& trace = space.trace;
    trace.clear();
    long found = -1;
    long x = n;
    long y = m;
    for (long d = 0; d <= limit && found < 0; ++d) {
        for (long k = 1 - d; k < d; k += 2) {
            trace.push_back(static_cast<std::uint32_t>(v[static_cast<std::size_t>(offset + k)]));
        }
        for (long k = -d; k <= d; k += 2) {
            long end = (k == -d || (k != d && v[offset + k - 1] < v[offset + k + 1]))
                           ? v[offset + k + 1]
                           : v[offset + k - 1] + 1;
            long end_y = end - k;
            while (end < n && end_y < m && a.same(a0 + end, b, b0 + end_y)) {
                ++end;
                ++end_y;
            }
            v[offset + k] = end;
            if (end >= n && end_y >= m) {
                found = d;
                break;
            }
        }
    }
    if (found < 0) {
        // The end within both that reaches furthest into them, less a line for each diagonal
        // it lies from the one the stretch ends on, as each costs a difference to come back:
        // a far diagonal that a few common lines reach, such as blank ones, would lead the
        // next search astray. The nearer one on a tie.
        found = limit;
        long best = std::numeric_limits<long>::min();
        for (long k = -limit; k <= limit; k += 2) {
            long end = v[offset + k];
            long end_y = end - k;
            long score = end + end_y - std::abs(k - (n - m));
            bool nearer = std::abs(k - (n - m)) < std::abs(x - y - (n - m));
            if (end <= n && end_y >= 0 && end_y <= m &&
                (score > best || (score == best && nearer))) {
                best = score;
                x = end;
                y = end_y;
            }
        }
    }
    const std::pair<std::size_t, std::size_t> reached{static_cast<std::size_t>(x),
                                                      static_cast<std::size_t>(y)};
    std::vector<edit>& reversed = space.reversed;
    reversed.clear();
    for (long d = found; d > 0; --d) {
        auto previous = [&](long k) {
            return static_cast<long>(
                trace[static_cast<std::size_t>(d * (d - 1) / 2 + (k + d - 1) / 2)]);
        };
        long k = x - y;
        bool down = k == -d || (k != d && previous(k - 1) < previous(k + 1));
        long previous_k = down ? k + 1 : k - 1;
        long previous_x = previous(previous_k);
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
    return reached;
}

// As many differences as the search follows for texts compared whole, and for each window of
// a long text: its trace takes about 2 * d * d bytes, 128 kB and 8 kB.
constexpr long whole_differences = 256;
constexpr long window_differences = 64;

// Gives `hunks` the diff of `a` and `b`, of which `a_whole` and `b_whole` say whether they
// are all of their texts, and how many lines of each it took. Of two whole texts it takes all,
// the common end kept apart from the search as the common start is; of others, the part that
// takes at least `a_settled` bytes of `a` and `b_settled` of `b`, or all of one, so that each
// window shrinks as it grows, and nothing past the end of a text that goes on, where the lines
// still to come may match. A stretch with more differences than `most_differences` is taken
// as far as one search of that many reaches.
std::pair<std::size_t, std::size_t> diff_lines(const line_window& a, const line_window& b,
                                               bool a_whole, bool b_whole, long most_differences,
                                               std::size_t a_settled, std::size_t b_settled,
                                               diff_search& space, hunk_writer& hunks) {
    const bool at_end = a_whole && b_whole;
    std::size_t prefix = 0;
    while (prefix < a.size() && prefix < b.size() && a.same(prefix, b, prefix)) {
        hunks.keep(a[prefix]);
        ++prefix;
    }
    std::size_t suffix = 0;
    while (at_end && suffix < a.size() - prefix && suffix < b.size() - prefix &&
           a.same(a.size() - 1 - suffix, b, b.size() - 1 - suffix)) {
        ++suffix;
    }
    const std::size_t n = a.size() - suffix - prefix;
    const std::size_t m = b.size() - suffix - prefix;
    std::vector<edit>& script = space.script;
    script.clear();
    auto reached = edit_script(a, b, prefix, prefix, n, m, most_differences, space, script);
    const bool all_of_it = reached == std::pair{n, m};
    if (!all_of_it || !at_end) {
        // The changes after the last kept line may pair with lines past the stretch.
        auto last_kept = std::find(script.rbegin(), script.rend(), edit::keep);
        if (last_kept != script.rend()) {
            script.erase(last_kept.base(), script.end());
        }
    }
    std::size_t ai = prefix;
    std::size_t bi = prefix;
    std::size_t taken_a = 0;
    std::size_t taken_b = 0;
    auto settled = [&] {
        return (taken_a >= a_settled || ai == a.size()) && (taken_b >= b_settled || bi == b.size());
    };
    auto at_open_end = [&] { return (!a_whole && ai == a.size()) || (!b_whole && bi == b.size()); };
    for (edit step : script) {
        if (!at_end && (settled() || at_open_end())) {
            return {ai, bi};
        }
        switch (step) {
            case edit::keep:
                taken_a += a[ai].size();
                taken_b += b[bi].size();
                hunks.keep(a[ai++]);
                ++bi;
                break;
            case edit::remove:
                taken_a += a[ai].size();
                hunks.remove(a[ai++]);
                break;
            case edit::insert:
                taken_b += b[bi].size();
                hunks.insert(b[bi++]);
                break;
        }
    }
    for (; at_end && all_of_it && ai < a.size(); ++ai, ++bi) {
        hunks.keep(a[ai]);
    }
    return {ai, bi};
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
    line_window a;
    line_window b;
    a.add(old_text);
    a.close();
    b.add(new_text);
    b.close();
    std::string out;
    hunk_writer hunks(old_label, new_label, [&out](std::string_view text) { out += text; });
    diff_search space;
    while (a.size() + b.size() > 0) {
        auto [a_taken, b_taken] =
            diff_lines(a, b, true, true, whole_differences, 0, 0, space, hunks);
        a.take(a_taken);
        b.take(b_taken);
    }
    hunks.finish();
    return out;
}

hunk_writer::hunk_writer(std::string_view old_label, std::string_view new_label, writer out,
                         file_services* scratch_space)
    : header_("--- " + std::string(old_label) + "\n+++ " + std::string(new_label) + "\n"),
      out_(std::move(out)),
      scratch_space_(scratch_space) {}

void hunk_writer::keep(std::string_view line) {
    ++old_at_;
    ++new_at_;
    if (!in_hunk_) {
        before_.push(line);
        before_.keep_last(context);
        return;
    }
    kept_after_.push(line);
    // Past this many kept lines the next change is a hunk of its own.
    if (kept_after_.size() > 2 * context) {
        close(context);
        before_.clear();
        for (std::size_t i = kept_after_.size() - context; i < kept_after_.size(); ++i) {
            before_.push(kept_after_[i]);
        }
        kept_after_.clear();
    }
}

void hunk_writer::remove(std::string_view line) {
    change('-', line);
    ++old_at_;
}

void hunk_writer::insert(std::string_view line) {
    change('+', line);
    ++new_at_;
}

void hunk_writer::change(char mark, std::string_view line) {
    if (!in_hunk_) {
        // A hunk begins with the kept lines before its first change.
        in_hunk_ = true;
        continued_ = false;
        old_start_ = old_at_ - before_.size();
        new_start_ = new_at_ - before_.size();
        old_count_ = new_count_ = before_.size();
        body_.clear();
        for (std::size_t i = 0; i < before_.size(); ++i) {
            append_line(body_, ' ', before_[i]);
        }
        leading_count_ = before_.size();
        leading_bytes_ = body_.size();
        before_.clear();
    }
    if (continued_ && !hunk_changes_) {
        // A piece of a long hunk has no context before its first change, as it has none
        // after its last: patch takes a hunk with context on one side only for one at an
        // end of the file.
        old_start_ += kept_after_.size();
        new_start_ += kept_after_.size();
    } else if (kept_after_.size() > 0) {
        take_inserted();
        for (std::size_t i = 0; i < kept_after_.size(); ++i) {
            append_line(body_, ' ', kept_after_[i]);
        }
        old_count_ += kept_after_.size();
        new_count_ += kept_after_.size();
    }
    kept_after_.clear();
    // The lines of a change read as what was taken out and then what was put in.
    append_line(mark == '-' ? body_ : inserted_, mark, line);
    (mark == '-' ? old_count_ : new_count_) += 1;
    hunk_changes_ = true;
    if (body_.size() + inserted_.size() > most_held && !hold_apart()) {
        split();
        old_start_ = old_at_ + (mark == '-' ? 1 : 0);
        new_start_ = new_at_ + (mark == '+' ? 1 : 0);
    }
}

// Writes the hunk so far as a piece without context, and goes on with the next piece.
void hunk_writer::split() {
    take_inserted();
    body_.erase(0, leading_bytes_);
    old_start_ += leading_count_;
    new_start_ += leading_count_;
    old_count_ -= leading_count_;
    new_count_ -= leading_count_;
    emit();
    leading_count_ = leading_bytes_ = 0;
    old_count_ = new_count_ = 0;
    body_.clear();
    continued_ = true;
}

// Ends the hunk with up to `trailing` of the lines kept after its last change; a piece of a
// long hunk with none.
void hunk_writer::close(std::size_t trailing) {
    take_inserted();
    std::size_t count = continued_ ? 0 : std::min(trailing, kept_after_.size());
    for (std::size_t i = 0; i < count; ++i) {
        append_line(body_, ' ', kept_after_[i]);
    }
    old_count_ += count;
    new_count_ += count;
    emit();
    in_hunk_ = false;
}

// Moves the larger of the hunk's two texts in memory to its scratch file; false when there are
// no scratch files to be had, and never after a hunk has begun to use them.
bool hunk_writer::hold_apart() {
    if (!body_apart_.file && !open_scratch()) {
        return false;
    }
    if (body_.size() >= inserted_.size()) {
        move_to(body_apart_, body_);
    } else {
        move_to(inserted_apart_, inserted_);
    }
    return true;
}

// Both files at once, so that a hunk that holds one apart can hold the other.
bool hunk_writer::open_scratch() {
    if (scratch_space_ == nullptr || scratch_tried_) {
        return false;
    }
    scratch_tried_ = true;
    if (scratch_space_->create_scratch(body_apart_.file) != 0 ||
        scratch_space_->create_scratch(inserted_apart_.file) != 0) {
        body_apart_.file.reset();
        inserted_apart_.file.reset();
        return false;
    }
    return true;
}

void hunk_writer::move_to(held_apart& into, std::string& text) {
    write_to(into, text);
    text.clear();
}

void hunk_writer::write_to(held_apart& into, std::string_view text) {
    if (scratch_error_ == 0 && !text.empty() && !into.file->write(text)) {
        scratch_error_ = into.file->error() != 0 ? into.file->error() : EIO;
    }
    into.size += text.size();
}

// Hands what `from` holds to `to` in blocks and empties it for the next hunk.
void hunk_writer::copy_out(held_apart& from, const writer& to) {
    if (from.size == 0) {
        return;
    }
    constexpr std::size_t block = std::size_t{1} << 13;
    copy_buffer_.resize(block);
    if (scratch_error_ == 0) {
        scratch_error_ = from.file->rewind();
    }
    for (std::size_t left = from.size; left > 0 && scratch_error_ == 0;) {
        std::ptrdiff_t count = from.file->read(copy_buffer_.data(), std::min(left, block));
        if (count <= 0) {
            scratch_error_ = count < 0 && from.file->error() != 0 ? from.file->error() : EIO;
            break;
        }
        to(std::string_view(copy_buffer_.data(), static_cast<std::size_t>(count)));
        left -= static_cast<std::size_t>(count);
    }
    if (scratch_error_ == 0) {
        scratch_error_ = from.file->start_over();
    }
    from.size = 0;
}

void hunk_writer::take_inserted() {
    if (inserted_apart_.size > 0) {
        // The lines put in follow those taken out: all go on in the body's file, in order.
        move_to(body_apart_, body_);
        copy_out(inserted_apart_, [this](std::string_view text) { write_to(body_apart_, text); });
        move_to(body_apart_, inserted_);
        return;
    }
    body_ += inserted_;
    inserted_.clear();
}

void hunk_writer::emit() {
    if (!hunk_changes_) {
        return;
    }
    if (!wrote_any_) {
        out_(header_);
        wrote_any_ = true;
    }
    out_("@@ -" + range_text(old_start_, old_count_) + " +" + range_text(new_start_, new_count_) +
         " @@\n");
    copy_out(body_apart_, out_);
    out_(body_);
    hunk_changes_ = false;
}

void hunk_writer::finish() {
    if (in_hunk_) {
        close(context);
        kept_after_.clear();
    }
}

diff_stream::diff_stream(byte_source& old_text, output_sink& out, std::string_view old_label,
                         std::string_view new_label, std::function<std::uint64_t()> taken,
                         file_services* scratch_space)
    : old_text_(old_text),
      taken_(std::move(taken)),
      out_(out),
      hunks_(
          old_label, new_label, [this](std::string_view text) { put(text); }, scratch_space) {}

// The diff goes out in blocks: a write for each hunk would be a system call each, and beside
// other files a lock and a kept piece each.
void diff_stream::put(std::string_view text) {
    if (out_failed_) {
        return;
    }
    if (pending_.size() + text.size() > out_block) {
        flush_out();
    }
    if (text.size() > out_block) {
        out_failed_ = !out_.write(text);
        return;
    }
    pending_ += text;
}

void diff_stream::flush_out() {
    if (!out_failed_ && !pending_.empty()) {
        out_failed_ = !out_.write(pending_);
    }
    pending_.clear();
}

bool diff_stream::write(std::string_view bytes) {
    new_lines_.add(bytes);
    // The old text is read as far as the run that makes the new one has taken its lines: its
    // reading goes on ahead of that by a buffer, which would set the windows apart.
    while (old_read_ < taken_() && read_old(taken_() - old_read_)) {
    }
    if (old_lines_.bytes() + new_lines_.bytes() > 2 * window) {
        windowed_ = true;
        settle_down(false);
    }
    return !out_failed_;
}

bool diff_stream::finish() {
    new_lines_.close();
    while (read_old(buffer_.size())) {
        if (old_lines_.bytes() + new_lines_.bytes() > 2 * window) {
            windowed_ = true;
            settle_down(true);
        }
    }
    if (!old_failed_) {
        // In windows the last ones may take more than one step.
        do {
            settle(true, true);
        } while (old_lines_.size() + new_lines_.size() > 0);
        hunks_.finish();
        flush_out();
    }
    return !old_failed_ && !out_failed_ && hunks_.scratch_error() == 0;
}

// Up to `most` bytes of the old text onto its window; false at its end or on a read error.
bool diff_stream::read_old(std::size_t most) {
    if (old_ended_) {
        return false;
    }
    std::ptrdiff_t count = old_text_.read(buffer_.data(), std::min(most, buffer_.size()));
    if (count <= 0) {
        old_ended_ = true;
        old_failed_ = count < 0;
        old_lines_.close();
        return false;
    }
    old_read_ += static_cast<std::uint64_t>(count);
    old_lines_.add(std::string_view(buffer_.data(), static_cast<std::size_t>(count)));
    return true;
}

// Settles until the windows hold no more than one of them, so that neither grows.
void diff_stream::settle_down(bool new_whole) {
    while (old_lines_.bytes() + new_lines_.bytes() > window) {
        std::size_t before = old_lines_.size() + new_lines_.size();
        settle(false, new_whole);
        if (old_lines_.size() + new_lines_.size() == before) {
            return;  // the rest waits for more lines
        }
    }
}

void diff_stream::settle(bool old_whole, bool new_whole) {
    auto [old_taken, new_taken] =
        diff_lines(old_lines_, new_lines_, old_whole, new_whole,
                   windowed_ ? window_differences : whole_differences, old_lines_.bytes() / 2,
                   new_lines_.bytes() / 2, search_, hunks_);
    old_lines_.take(old_taken);
    new_lines_.take(new_taken);
}

void kept_lines::keep_last(std::size_t count) {
    if (count_ <= count) {
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        slots_[i].swap(slots_[count_ - count + i]);
    }
    count_ = count;
}

void line_window::add(std::string_view bytes) {
    for (std::size_t end; (end = bytes.find('\n')) != std::string_view::npos;) {
        text_.append(bytes.substr(0, end + 1));
        end_line();
        bytes.remove_prefix(end + 1);
    }
    text_.append(bytes);
}

void line_window::end_line() {
    std::size_t start = complete_end();
    ends_.push_back(text_.size());
    hashes_.push_back(static_cast<std::uint32_t>(
        std::hash<std::string_view>{}(std::string_view(text_).substr(start))));
}

void line_window::take(std::size_t count) {
    if (count == 0) {
        return;
    }
    front_ = ends_[first_ + count - 1];
    first_ += count;
    // What was taken is dropped once it is the larger part or a few kilobytes, so that the
    // text holds little more than the window, and moving the rest down costs no more, all
    // told, than a few times keeping it did.
    if (front_ > std::min(text_.size() / 2, most_taken)) {
        text_.erase(0, front_);
        ends_.erase(ends_.begin(), ends_.begin() + static_cast<std::ptrdiff_t>(first_));
        hashes_.erase(hashes_.begin(), hashes_.begin() + static_cast<std::ptrdiff_t>(first_));
        for (std::size_t& end : ends_) {
            end -= front_;
        }
        first_ = 0;
        front_ = 0;
    }
}

}  // namespace pralo
