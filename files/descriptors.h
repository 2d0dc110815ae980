// Reading and writing open file descriptors, keeping the system's reason for a failure.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/output.h"
#include "rules/text_reader.h"

namespace pralo {

// Writes all of `bytes`, going on after interruptions; 0, or the system's reason when not
// everything could be written.
int write_all(int descriptor, std::string_view bytes);

// How many descriptors the process may have open at once.
std::size_t open_file_limit();

// Everything a source gives up to its end; none on a read error.
std::optional<std::string> read_whole(byte_source& source);

// Reads an open file descriptor; does not close it.
class descriptor_source : public byte_source {
  public:
    explicit descriptor_source(int descriptor) : descriptor_(descriptor) {}
    std::ptrdiff_t read(char* buffer, std::size_t size) override;
    int error() const { return error_; }

  private:
    int descriptor_;
    int error_ = 0;
};

// Writes to an open file descriptor; does not close it.
class descriptor_sink : public output_sink {
  public:
    explicit descriptor_sink(int descriptor) : descriptor_(descriptor) {}
    bool write(std::string_view bytes) override;
    // The system's reason for the first failed write, 0 when none failed.
    int error() const override { return error_; }
    // Each write is a call to the system, which costs less for each byte in larger pieces.
    std::size_t piece_size() const override { return std::size_t{1} << 18; }
    int descriptor() const { return descriptor_; }

  private:
    int descriptor_;
    int error_ = 0;
};

}  // namespace pralo
