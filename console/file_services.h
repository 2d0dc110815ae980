// The file operations of the form, the output file and the utilities.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/text_reader.h"

namespace pralo {

class writable_file {
  public:
    virtual ~writable_file() = default;
    // False when the bytes could not all be written.
    virtual bool write(std::string_view bytes) = 0;
    // Flushes and closes; false when that failed. Nothing can be written after it.
    virtual bool close() = 0;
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
};

class file_services {
  public:
    virtual ~file_services() = default;
    virtual bool exists(const std::string& name) = 0;
    virtual std::unique_ptr<byte_source> open_read(const std::string& name) = 0;
    virtual create_result create(const std::string& name, create_mode mode) = 0;
    virtual bool remove(const std::string& name) = 0;
    // Never replaces a file that has the new name.
    virtual bool rename_new(const std::string& from, const std::string& to) = 0;
    // Puts `from` in the place of `to` at once, replacing it.
    virtual bool replace(const std::string& from, const std::string& to) = 0;
    // True when both names lead to one existing file.
    virtual bool same_file(const std::string& first, const std::string& second) = 0;
    // The names of the regular files of the current directory that do not begin with a dot,
    // in the order the directory gives them; none when it cannot be read.
    virtual std::optional<std::vector<std::string>> normal_files() = 0;
};

// The files of the running system.
class disk_files : public file_services {
  public:
    bool exists(const std::string& name) override;
    std::unique_ptr<byte_source> open_read(const std::string& name) override;
    create_result create(const std::string& name, create_mode mode) override;
    bool remove(const std::string& name) override;
    bool rename_new(const std::string& from, const std::string& to) override;
    bool replace(const std::string& from, const std::string& to) override;
    bool same_file(const std::string& first, const std::string& second) override;
    std::optional<std::vector<std::string>> normal_files() override;
};

// Creates a new file named `prefix` followed by a few random characters and `suffix`, trying
// other names while they are taken. Gives the file and its name, or no file; `name_taken`
// then tells whether every name tried was taken.
create_result create_unique(file_services& files, const std::string& prefix,
                            const std::string& suffix, std::string& name);

}  // namespace pralo
