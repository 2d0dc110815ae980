// The output of files formatted side by side, written whole and in the order of the files.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/output.h"

namespace pralo {

// The file whose turn it is goes straight through. A later file keeps its text while all
// that is kept stays within the budget; past it, its writer waits for the file's turn. So
// memory stays bounded whatever the sizes of the files.
class ordered_output {
  public:
    ordered_output(output_sink& out, std::size_t file_count, std::size_t budget);

    // Adds text of `file`, waiting while it can be neither written nor kept.
    void write(std::size_t file, std::string_view bytes);
    // The text of `file` is complete.
    void close(std::size_t file);

    // Writes the texts in file order as they come, calling `after_file` once each is complete;
    // after a failed write drops the rest of the text.
    void write_in_order(const std::function<void(std::size_t)>& after_file);

    // True after a failed write; for the thread that writes in order.
    bool failed() const { return failed_; }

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
    struct file_text {
        std::string kept;
        bool closed = false;
    };
    bool may_keep(std::size_t file, std::size_t size) const;
    void write_file(std::size_t file);

    output_sink& out_;
    std::size_t budget_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<file_text> files_;
    std::size_t turn_ = 0;
    std::size_t kept_ = 0;
    std::size_t peak_kept_ = 0;
    bool failed_ = false;
};

}  // namespace pralo
