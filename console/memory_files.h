// Files kept in memory, for tests: names in creation order, and operations that can be made
// to fail.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "console/file_services.h"

namespace pralo {

class memory_files : public file_services {
  public:
    void add(const std::string& name, const std::string& content);
    // The content of a file, or none.
    std::optional<std::string> content(const std::string& name) const;
    std::vector<std::string> names() const { return order_; }

    // A file that exists but cannot be opened, created, written, removed or renamed.
    void refuse_open(const std::string& name) { refused_open_.insert(name); }
    void refuse_create(const std::string& name) { refused_create_.insert(name); }
    void refuse_remove(const std::string& name) { refused_remove_.insert(name); }
    void refuse_rename(const std::string& name) { refused_rename_.insert(name); }
    // Writes to names that end in `suffix` fail after `bytes` bytes.
    void fail_writes_after(const std::string& suffix, std::size_t bytes) {
        write_limits_[suffix] = bytes;
    }
    void unreadable_directory() { directory_readable_ = false; }

    bool exists(const std::string& name) override { return files_.count(name) > 0; }
    std::unique_ptr<byte_source> open_read(const std::string& name) override;
    create_result create(const std::string& name, create_mode mode) override;
    bool remove(const std::string& name) override;
    bool rename_new(const std::string& from, const std::string& to) override;
    bool replace(const std::string& from, const std::string& to) override;
    bool same_file(const std::string& first, const std::string& second) override;
    std::optional<std::vector<std::string>> normal_files() override;

  private:
    friend class memory_file;
    std::optional<std::size_t> write_limit(const std::string& name) const;
    void erase(const std::string& name);
    void move(const std::string& from, const std::string& to);

    std::map<std::string, std::string> files_;
    std::vector<std::string> order_;
    std::set<std::string> refused_open_;
    std::set<std::string> refused_create_;
    std::set<std::string> refused_remove_;
    std::set<std::string> refused_rename_;
    std::map<std::string, std::size_t> write_limits_;
    bool directory_readable_ = true;
};

}  // namespace pralo
