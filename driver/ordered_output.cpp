#include "driver/ordered_output.h"

#include <algorithm>

namespace pralo {

ordered_output::ordered_output(output_sink& out, std::size_t file_count, std::size_t budget)
    : out_(out), budget_(budget), files_(file_count) {}

// The file whose turn it is may always hand over a piece, however large, once the writer
// has taken the last one: that keeps it going, and a later file can always wait for it.
bool ordered_output::may_keep(std::size_t file, std::size_t size) const {
    const std::string& kept = files_[file].kept;
    if (file == turn_) {
        return kept.empty() || kept.size() + size <= budget_;
    }
    return kept_ + size <= budget_;
}

void ordered_output::write(std::size_t file, std::string_view bytes) {
    if (bytes.empty()) {
        return;
    }
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return may_keep(file, bytes.size()); });
    files_[file].kept.append(bytes);
    kept_ += bytes.size();
    peak_kept_ = std::max(peak_kept_, kept_);
    changed_.notify_all();
}

void ordered_output::close(std::size_t file) {
    std::lock_guard lock(mutex_);
    files_[file].closed = true;
    changed_.notify_all();
}

// Writes the text of `file` as it comes until the file is closed.
void ordered_output::write_file(std::size_t file) {
    std::string writing;
    std::unique_lock lock(mutex_);
    file_text& text = files_[file];
    for (;;) {
        changed_.wait(lock, [&] { return !text.kept.empty() || text.closed; });
        bool last = text.closed;
        writing.clear();
        writing.swap(text.kept);
        kept_ -= writing.size();
        changed_.notify_all();
        lock.unlock();
        if (!failed_ && !writing.empty() && !out_.write(writing)) {
            failed_ = true;
        }
        lock.lock();
        if (last) {
            break;
        }
    }
    std::string().swap(text.kept);
}

void ordered_output::write_in_order(const std::function<void(std::size_t)>& after_file) {
    for (std::size_t file = 0; file < files_.size(); ++file) {
        {
            std::lock_guard lock(mutex_);
            turn_ = file;
            changed_.notify_all();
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
