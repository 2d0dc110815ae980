// Every disk operation of both programs, behind one interface with a real side on this system.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/output.h"
#include "files/file_status.h"
#include "rules/text_reader.h"

namespace pralo {

class writable_file {
  public:
    virtual ~writable_file() = default;
    // False when the bytes could not all be written; error() then tells why.
    virtual bool write(std::string_view bytes) = 0;
    // Flushes and closes; false when that failed. Nothing can be written after it.
    virtual bool close() = 0;
    // The system's reason for the last failure, 0 when there was none.
    virtual int error() const = 0;
};

// A new file that keeps no name the user could see until it is put in place. One that is never
// put in place leaves nothing behind, however the process ends where the file system allows it.
class pending_file : public writable_file {
  public:
    // Each gives 0 or the system's reason.
    virtual int sync() = 0;
    virtual int set_owner(std::uint32_t owner, std::uint32_t group) = 0;
    virtual int set_mode(std::uint32_t mode) = 0;
    virtual int status(file_status& status) = 0;
    // Puts the file in the place of `target` at once, replacing the file of that name.
    virtual int replace(const std::string& target) = 0;
    // Gives the file the name `name`, which must not be taken.
    virtual int keep_as(const std::string& name) = 0;
};

// A file opened for reading, with what a replacement needs to know of it.
class source_file : public byte_source {
  public:
    virtual int status(file_status& status) = 0;
    // Takes the advisory lock that in-place runs share; EWOULDBLOCK when another one holds it.
    virtual int try_lock() = 0;
};

// A file of the process's own that no one else sees and that goes when it is dropped: written,
// then read back from its start.
class scratch_file : public byte_source {
  public:
    // False when the bytes could not all be written; error() then tells why.
    virtual bool write(std::string_view bytes) = 0;
    virtual int error() const = 0;
    // Reading starts again at the beginning; 0 or the system's reason.
    virtual int rewind() = 0;
    // Writing and reading start again at the beginning, over the old text: only what is
    // written from then on may be read back. 0 or the system's reason.
    virtual int start_over() = 0;
    // Moves up to `size` bytes from the reading position to `out` within the system, where
    // it can do so without the copy through the process that reading and writing take;
    // `moved` says how many, and reading goes on after them. Fewer when it cannot or when
    // something failed, which reading and writing the rest then tell. 0, or the system's
    // reason when the reading position is lost.
    virtual int send_to(output_sink& out, std::size_t size, std::size_t& moved) {
        (void)out;
        (void)size;
        moved = 0;
        return 0;
    }
};

enum class create_mode {
    // Empties an existing file, as opening for writing does.
    replace_content,
    // Only a file that does not exist yet, never through a symbolic link, for its owner only.
    new_only,
    // Only a file that does not exist yet, with the usual permissions.
    new_shared,
};

struct create_result {
    std::unique_ptr<writable_file> file;
    // Set when a new file could not be made because the name is taken.
    bool name_taken = false;
    int error = 0;
};

enum class follow_links { yes, no };

class file_services {
  public:
    virtual ~file_services() = default;
    virtual bool exists(const std::string& name) = 0;
    virtual std::unique_ptr<byte_source> open_read(const std::string& name) = 0;
    virtual create_result create(const std::string& name, create_mode mode) = 0;
    // 0 or the system's reason.
    virtual int remove(const std::string& name) = 0;
    // Never replaces a file that has the new name.
    virtual bool rename_new(const std::string& from, const std::string& to) = 0;
    // True when both names lead to one existing file.
    virtual bool same_file(const std::string& first, const std::string& second) = 0;
    // The names of the regular files of the current directory that do not begin with a dot,
    // in the order the directory gives them; none when it cannot be read.
    virtual std::optional<std::vector<std::string>> normal_files() = 0;

    // Each of these gives 0 or the system's reason.
    virtual int status(const std::string& name, file_status& status, follow_links follow) = 0;
    virtual int read_link(const std::string& name, std::string& target) = 0;
    // The absolute name without links, dots or repeated slashes of an existing file.
    virtual int resolve(const std::string& name, std::string& resolved) = 0;
    // Opens for reading without waiting, so that a pipe or device can be refused unread.
    virtual int open_source(const std::string& name, std::unique_ptr<source_file>& file) = 0;
    virtual int create_pending(const std::string& directory,
                               std::unique_ptr<pending_file>& file) = 0;
    // A scratch file in the directory of temporary files ($TMPDIR, else /tmp).
    virtual int create_scratch(std::unique_ptr<scratch_file>& file) = 0;
    // A second name for a file; fails when `to` is taken.
    virtual int link(const std::string& from, const std::string& to) = 0;
    virtual int sync_directory(const std::string& directory) = 0;

    // Whether the running user may change the file. The super-user may not change a file
    // that has no write permission bit at all.
    virtual bool may_write(const std::string& name) = 0;
    // The permission bits that creating a file gives it.
    virtual std::uint32_t creation_mode() = 0;
};

}  // namespace pralo
