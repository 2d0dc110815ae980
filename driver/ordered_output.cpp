#include "driver/ordered_output.h"

#include <algorithm>

namespace pralo {

namespace {

constexpr std::size_t due_room = std::size_t{1} << 18;

}  // namespace

ordered_output::ordered_output(output_sink& out, std::size_t file_count, std::size_t budget)
    : out_(out), budget_(budget), files_(file_count) {}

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

void ordered_output::start(std::size_t file, std::size_t expected_size) {
    std::unique_lock lock(mutex_);
    // In file order: a later file that took the room would make an earlier one wait for
    // its turn.
    start_wakeup_.wait(lock, [&] {
        return file == next_start_ && (file == turn_ || expected_ + expected_size <= budget_);
    });
    // The file due streams its text, so only the others count.
    if (file != turn_) {
        files_[file].expected = expected_size;
        expected_ += expected_size;
    }
    ++next_start_;
    start_wakeup_.notify_all();
}

void ordered_output::write(std::size_t file, std::string_view bytes) {
    if (bytes.empty()) {
        return;
    }
    std::unique_lock lock(mutex_);
    if (!may_keep(file, bytes.size())) {
        ++keepers_waiting_;
        keep_wakeup_.wait(lock, [&] { return may_keep(file, bytes.size()); });
        --keepers_waiting_;
    }
    file_text& text = files_[file];
    text.pieces.emplace_back(bytes);
    text.kept += bytes.size();
    kept_ += bytes.size();
    peak_kept_ = std::max(peak_kept_, kept_);
    if (file == turn_) {
        writer_wakeup_.notify_one();
    }
}

void ordered_output::close(std::size_t file) {
    std::lock_guard lock(mutex_);
    files_[file].closed = true;
    if (file == turn_) {
        writer_wakeup_.notify_one();
    }
}

// Writes the text of `file` as it comes until the file is closed.
void ordered_output::write_file(std::size_t file) {
    std::unique_lock lock(mutex_);
    file_text& text = files_[file];
    for (;;) {
        writer_wakeup_.wait(lock, [&] { return !text.pieces.empty() || text.closed; });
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
}

std::size_t ordered_output::peak_kept() const {
    std::lock_guard lock(mutex_);
    return peak_kept_;
}

}  // namespace pralo
