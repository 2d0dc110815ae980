#include "driver/ordered_output.h"

#include <algorithm>
#include <cerrno>
#include <utility>

namespace pralo {

namespace {

constexpr std::size_t due_room = std::size_t{1} << 18;
// Large blocks: a system call costs about as much as copying 50 kB here, and this is still
// little next to the budget.
constexpr std::size_t copy_block = std::size_t{1} << 18;

}  // namespace

ordered_output::ordered_output(output_sink& out, std::size_t file_count, std::size_t budget,
                               file_services* scratch_space, std::size_t scratch_file_limit)
    : out_(out),
      budget_(budget),
      scratch_space_(scratch_space),
      scratch_file_limit_(scratch_file_limit),
      files_(file_count) {}

// The file whose turn it is may always hand over a piece, however large, once the writer
// has taken the last one: that keeps it going, and a later file can always wait for it.
// Beyond that it waits for the writer, so that it stays a few pieces ahead at most.
bool ordered_output::may_keep(std::size_t file, std::size_t size) const {
    const file_text& text = files_[file];
    if (file == turn_) {
        return text.kept == 0 || text.kept + size <= std::min(budget_, due_room);
    }
    return kept_ + size <= budget_;
}

bool ordered_output::may_open_scratch(std::size_t file) const {
    return scratch_space_ != nullptr && !files_[file].scratch_failed && file != turn_ &&
           (!idle_scratch_.empty() || scratch_files_open_ < scratch_file_limit_);
}

// Gives a file not yet due its scratch file, one written out before or one made outside the
// lock; false when it has none.
bool ordered_output::open_scratch(std::size_t file, std::unique_lock<std::mutex>& lock) {
    file_text& text = files_[file];
    if (text.scratch) {
        return true;
    }
    if (!may_open_scratch(file)) {
        return false;
    }
    if (!idle_scratch_.empty()) {
        text.scratch = std::move(idle_scratch_.back());
        idle_scratch_.pop_back();
        return true;
    }
    ++scratch_files_open_;
    lock.unlock();
    std::unique_ptr<scratch_file> made;
    int error = scratch_space_->create_scratch(made);
    lock.lock();
    if (error != 0) {
        --scratch_files_open_;
        text.scratch_failed = true;
        return false;
    }
    text.scratch = std::move(made);
    return true;
}

// Ends the spilling of a file for good; the writer may then copy out its scratch file.
void ordered_output::stop_spilling(file_text& text) {
    text.spilling = false;
    writer_wakeup_.notify_one();
}

// Puts the pieces kept of a file not yet due and then `bytes` into its scratch file; false
// when that failed, with the text not written there kept as pieces, `bytes` aside.
bool ordered_output::spill(std::size_t file, std::string_view bytes,
                           std::unique_lock<std::mutex>& lock) {
    file_text& text = files_[file];
    if (!text.spilling) {
        if (!open_scratch(file, lock) || file == turn_) {
            return false;
        }
        text.spilling = true;
    }
    // Only this file's writer touches its scratch file and its pieces while it spills: the
    // pieces stay counted until they are written, so that a failure keeps within the budget.
    scratch_file& scratch = *text.scratch;
    std::list<std::string>& pieces = text.pieces;
    lock.unlock();
    std::size_t written_pieces = 0;
    bool failed = false;
    for (const std::string& piece : pieces) {
        if (!scratch.write(piece)) {
            failed = true;
            break;
        }
        ++written_pieces;
    }
    failed = failed || !scratch.write(bytes);
    lock.lock();
    if (written_pieces > 0 && keepers_waiting_ > 0) {
        keep_wakeup_.notify_all();
    }
    for (; written_pieces > 0; --written_pieces) {
        std::size_t size = pieces.front().size();
        text.spilled += size;
        text.kept -= size;
        kept_ -= size;
        pieces.pop_front();
    }
    if (!failed) {
        text.spilled += bytes.size();
        return true;
    }
    text.scratch_failed = true;
    stop_spilling(text);
    return false;
}

void ordered_output::start(std::size_t file, std::size_t expected_size) {
    std::unique_lock lock(mutex_);
    // Where the room is short, files start in file order: a later file that took the room
    // would make an earlier one wait for its turn. One that finds room, or takes none, as
    // with --check, need not wait for the files before it, which with many small files
    // would have every start wait.
    if (file != turn_ && expected_ + expected_size > budget_) {
        order_wakeup(file).wait(lock, [&] { return file == next_start_; });
    }
    file_text& text = files_[file];
    // Waits for the turn, the room or a scratch file.
    for (;;) {
        if (file == turn_ || expected_ + expected_size <= budget_) {
            break;
        }
        if (may_open_scratch(file)) {
            if (open_scratch(file, lock) && file != turn_) {
                text.spilling = true;
                break;
            }
            continue;
        }
        start_wakeup_.wait(lock);
    }
    // The file due streams its text and a spilling one keeps none, so only the others count.
    if (file != turn_ && !text.spilling) {
        text.expected = expected_size;
        expected_ += expected_size;
    }
    text.started = true;
    std::size_t first_waiting = next_start_;
    while (next_start_ < files_.size() && files_[next_start_].started) {
        ++next_start_;
    }
    if (next_start_ != first_waiting && next_start_ < files_.size()) {
        order_wakeup(next_start_).notify_all();
    }
}

void ordered_output::write(std::size_t file, std::string_view bytes) {
    if (bytes.empty()) {
        return;
    }
    std::unique_lock lock(mutex_);
    file_text& text = files_[file];
    // At its turn the file streams again, after what it spilled.
    if (text.spilling && file == turn_) {
        stop_spilling(text);
    }
    if ((text.spilling || !may_keep(file, bytes.size())) && spill(file, bytes, lock)) {
        return;
    }
    if (!may_keep(file, bytes.size())) {
        ++keepers_waiting_;
        keep_wakeup_.wait(lock, [&] { return may_keep(file, bytes.size()); });
        --keepers_waiting_;
    }
    // The room is taken first and the bytes copied outside the lock, which the other files'
    // writers and the writer in order wait for: only this file's writer adds its pieces.
    text.kept += bytes.size();
    kept_ += bytes.size();
    peak_kept_ = std::max(peak_kept_, kept_);
    lock.unlock();
    std::list<std::string> piece;
    piece.emplace_back(bytes);
    lock.lock();
    text.pieces.splice(text.pieces.end(), piece);
    if (file == turn_) {
        writer_wakeup_.notify_one();
    }
}

void ordered_output::close(std::size_t file) {
    std::lock_guard lock(mutex_);
    file_text& text = files_[file];
    text.closed = true;
    if (text.spilling) {
        stop_spilling(text);
    }
    if (file == turn_) {
        writer_wakeup_.notify_one();
    }
}

// Copies the first `size` bytes of a scratch file to the output.
void ordered_output::copy_scratch(scratch_file& scratch, std::size_t size) {
    if (size == 0 || failed_) {
        return;
    }
    if (int error = scratch.rewind()) {
        read_back_error_ = error;
        failed_ = true;
        return;
    }
    std::size_t moved = 0;
    if (int error = scratch.send_to(out_, size, moved)) {
        read_back_error_ = error;
        failed_ = true;
        return;
    }
    size -= moved;
    if (size == 0) {
        return;
    }
    // What the system could not move is copied through the process, in a block made once:
    // a new one each time would have the system find its pages again.
    if (copy_buffer_.empty()) {
        copy_buffer_.resize(copy_block);
    }
    while (size > 0 && !failed_) {
        std::ptrdiff_t count =
            scratch.read(copy_buffer_.data(), std::min(size, copy_buffer_.size()));
        if (count <= 0) {
            read_back_error_ = count < 0 && scratch.error() != 0 ? scratch.error() : EIO;
            failed_ = true;
            return;
        }
        if (!out_.write(std::string_view(copy_buffer_.data(), static_cast<std::size_t>(count)))) {
            failed_ = true;
        }
        size -= static_cast<std::size_t>(count);
    }
}

// Writes the text of `file` as it comes until the file is closed: first what it spilled,
// once it no longer spills, then its pieces.
void ordered_output::write_file(std::size_t file) {
    std::unique_lock lock(mutex_);
    file_text& text = files_[file];
    for (;;) {
        writer_wakeup_.wait(lock, [&] {
            return !text.spilling && (text.scratch || !text.pieces.empty() || text.closed);
        });
        if (text.scratch) {
            std::unique_ptr<scratch_file> scratch = std::move(text.scratch);
            std::size_t size = std::exchange(text.spilled, 0);
            lock.unlock();
            copy_scratch(*scratch, size);
            // Written over, its pages serve again: dropping it would make the system free
            // them here and find new ones for the next file that spills.
            bool reusable = !failed_ && scratch->error() == 0 && scratch->start_over() == 0;
            if (!reusable) {
                scratch.reset();
            }
            lock.lock();
            if (reusable) {
                idle_scratch_.push_back(std::move(scratch));
                idle_wakeup_.notify_one();
            } else {
                --scratch_files_open_;
            }
            start_wakeup_.notify_all();
            continue;
        }
        if (text.pieces.empty()) {
            break;
        }
        std::string piece = std::move(text.pieces.front());
        text.pieces.pop_front();
        text.kept -= piece.size();
        kept_ -= piece.size();
        if (keepers_waiting_ > 0) {
            keep_wakeup_.notify_all();
        }
        lock.unlock();
        if (!failed_ && !out_.write(piece)) {
            failed_ = true;
        }
        piece = std::string();
        lock.lock();
    }
    text.pieces = {};
}

void ordered_output::write_in_order(const std::function<void(std::size_t)>& after_file) {
    for (std::size_t file = 0; file < files_.size(); ++file) {
        {
            std::lock_guard lock(mutex_);
            turn_ = file;
            expected_ -= files_[file].expected;
            files_[file].expected = 0;
            start_wakeup_.notify_all();
            keep_wakeup_.notify_all();
        }
        write_file(file);
        after_file(file);
    }
    std::lock_guard lock(mutex_);
    all_written_ = true;
    idle_wakeup_.notify_all();
}

void ordered_output::drop_idle_scratch_files() {
    std::unique_lock lock(mutex_);
    for (;;) {
        idle_wakeup_.wait(lock, [&] { return all_written_ || !idle_scratch_.empty(); });
        if (idle_scratch_.empty()) {
            return;
        }
        std::unique_ptr<scratch_file> idle = std::move(idle_scratch_.back());
        idle_scratch_.pop_back();
        lock.unlock();
        idle.reset();
        lock.lock();
        --scratch_files_open_;
        start_wakeup_.notify_all();
    }
}

std::size_t ordered_output::peak_kept() const {
    std::lock_guard lock(mutex_);
    return peak_kept_;
}

}  // namespace pralo
