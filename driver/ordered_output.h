// The output of files formatted side by side, written whole and in the order of the files.
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/output.h"
#include "files/file_services.h"

namespace pralo {

// The file whose turn it is goes straight through. A later file keeps its text in memory
// while all that is kept fits in the budget; past that it puts its text in a scratch file,
// copied out at its turn, so that every file can go on at once. Without a scratch file (none
// asked for, or one that could not be made or written) a later file starts only while the
// texts expected of the files started and not yet due fit in the budget, and past the
// budget its writer waits for the file's turn. So memory stays bounded whatever the sizes of
// the files.
class ordered_output {
  public:
    // Scratch files come from `scratch_space` when it is given, at most `scratch_file_limit`
    // open at once: each holds a descriptor until its file's turn, and the sources to format
    // need some too.
    ordered_output(output_sink& out, std::size_t file_count, std::size_t budget,
                   file_services* scratch_space = nullptr, std::size_t scratch_file_limit = 0);

    // Waits until `file` may be started, its text expected to be about `expected_size` long.
    // When files are started at all, every one must be, on a thread other than the writer's.
    void start(std::size_t file, std::size_t expected_size);

    // Adds text of `file`, waiting while it can be neither written nor kept.
    void write(std::size_t file, std::string_view bytes);
    // The text of `file` is complete.
    void close(std::size_t file);

    // Writes the texts in file order as they come, calling `after_file` once each is complete;
    // after a failed write drops the rest of the text.
    void write_in_order(const std::function<void(std::size_t)>& after_file);

    // For threads with no file left to start: drops the scratch files that wait for reuse as
    // they come, until all is written, so that the system frees their pages on these threads
    // rather than on the one that writes or at the end.
    void drop_idle_scratch_files();

    // True after a failed write; for the thread that writes in order.
    bool failed() const { return failed_; }
    // The system's reason when a scratch file could not be read back, which also makes the
    // output fail; else 0.
    int read_back_error() const { return read_back_error_; }

    // The most text kept at one time.
    std::size_t peak_kept() const;

    class file_sink : public output_sink {
      public:
        file_sink(ordered_output& owner, std::size_t file) : owner_(owner), file_(file) {}
        bool write(std::string_view bytes) override {
            owner_.write(file_, bytes);
            return true;
        }

      private:
        ordered_output& owner_;
        std::size_t file_;
    };

  private:
    // Kept as the pieces that were written: one growing string would copy itself over and
    // over and, for a moment, take twice what it holds.
    struct file_text {
        // A list, not a deque: an empty deque takes a block of its own, and there is a
        // file_text for every file of the run.
        std::list<std::string> pieces;
        std::size_t kept = 0;
        std::size_t expected = 0;
        bool started = false;
        bool closed = false;
        // Text that comes before the pieces: the first `spilled` bytes of the scratch file.
        std::unique_ptr<scratch_file> scratch;
        std::size_t spilled = 0;
        // The file's writer puts its text in the scratch file, outside the lock.
        bool spilling = false;
        bool scratch_failed = false;  // so never tried again
    };
    bool may_keep(std::size_t file, std::size_t size) const;
    bool may_open_scratch(std::size_t file) const;
    bool open_scratch(std::size_t file, std::unique_lock<std::mutex>& lock);
    bool spill(std::size_t file, std::string_view bytes, std::unique_lock<std::mutex>& lock);
    void stop_spilling(file_text& text);
    void copy_scratch(scratch_file& scratch, std::size_t size);
    void write_file(std::size_t file);

    output_sink& out_;
    std::size_t budget_;
    file_services* scratch_space_;
    std::size_t scratch_file_limit_;
    mutable std::mutex mutex_;
    std::condition_variable writer_wakeup_;  // a piece or the end of the file due
    std::condition_variable start_wakeup_;   // the turn, the room or a scratch file
    // A file waiting for the files before it to start is woken alone, by the wake-up of its
    // slot: one wake-up for all would have each of them take the lock to find it is not next.
    static constexpr std::size_t order_slots = 64;
    std::array<std::condition_variable, order_slots> order_wakeups_;
    std::condition_variable& order_wakeup(std::size_t file) {
        return order_wakeups_[file % order_slots];
    }
    std::condition_variable keep_wakeup_;  // the turn or the room for kept text
    std::condition_variable idle_wakeup_;  // a scratch file idle or all written
    int keepers_waiting_ = 0;
    std::vector<file_text> files_;
    std::size_t turn_ = 0;
    std::size_t kept_ = 0;
    std::size_t expected_ = 0;    // of the files started and not yet due
    std::size_t next_start_ = 0;  // the first file not started
    std::size_t peak_kept_ = 0;
    std::size_t scratch_files_open_ = 0;  // the idle ones too
    bool all_written_ = false;
    // Scratch files written out and ready for another file's text.
    std::vector<std::unique_ptr<scratch_file>> idle_scratch_;
    bool failed_ = false;
    int read_back_error_ = 0;
    std::string copy_buffer_;  // for the thread that writes in order
};

}  // namespace pralo
