// Files kept in memory, for tests: names in creation order, hard and symbolic links, and every
// operation can be made to fail with the system's reason.
#pragma once

#include <cerrno>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "files/file_services.h"

namespace pralo {

// The operations that can be made to fail, one by one.
enum class file_step {
    open_source,
    lock,
    create_pending,
    write,
    set_owner,
    set_mode,
    sync,
    remove,
    link,
    replace,
    keep_as,
    sync_directory,
};

struct memory_node {
    std::string content;
    file_kind kind = file_kind::regular;
    std::uint32_t mode = 0644;
    std::uint32_t owner = 1000;
    std::uint32_t group = 1000;
    std::string link_target;  // for a symbolic link
    std::uint64_t inode = 0;
    bool locked = false;
};

class memory_files : public file_services {
  public:
    void add(const std::string& name, const std::string& content);
    void add_symbolic_link(const std::string& name, const std::string& target);
    // A device or pipe: what is written to it is kept, it is never replaced.
    void add_device(const std::string& name);
    void add_hard_link(const std::string& existing, const std::string& name);
    // The node a name stands for, links not followed; null when there is none.
    memory_node* node(const std::string& name);
    // The content of a file, or none.
    std::optional<std::string> content(const std::string& name) const;
    std::vector<std::string> names() const { return order_; }

    // A file that exists but cannot be opened, created, removed or renamed.
    void refuse_open(const std::string& name) { refused_open_.insert(name); }
    void refuse_create(const std::string& name) { refused_create_.insert(name); }
    void refuse_remove(const std::string& name) { refused_remove_.insert(name); }
    void refuse_rename(const std::string& name) { refused_rename_.insert(name); }
    // Writes to names that end in `suffix` fail after `bytes` bytes.
    void fail_writes_after(const std::string& suffix, std::size_t bytes) {
        write_limits_[suffix] = bytes;
    }
    void unreadable_directory() { directory_readable_ = false; }
    // Every call of `step` from now on fails with `error`.
    void fail(file_step step, int error) { failures_[step] = error; }
    int failure(file_step step) const;
    // The running user: root may set any owner and write any file with a write bit.
    void run_as(std::uint32_t owner, std::uint32_t group) {
        user_ = owner;
        user_group_ = group;
    }
    // How many pending files exist now, unplaced: what a crash would leave for the system.
    int pending_count() const { return pending_count_; }

    bool exists(const std::string& name) override;
    std::unique_ptr<byte_source> open_read(const std::string& name) override;
    create_result create(const std::string& name, create_mode mode) override;
    int remove(const std::string& name) override;
    bool rename_new(const std::string& from, const std::string& to) override;
    bool same_file(const std::string& first, const std::string& second) override;
    std::optional<std::vector<std::string>> normal_files() override;

    int status(const std::string& name, file_status& status, follow_links follow) override;
    int read_link(const std::string& name, std::string& target) override;
    int resolve(const std::string& name, std::string& resolved) override;
    int open_source(const std::string& name, std::unique_ptr<source_file>& file) override;
    int create_pending(const std::string& directory, std::unique_ptr<pending_file>& file) override;
    int link(const std::string& from, const std::string& to) override;
    int sync_directory(const std::string& directory) override;
    bool may_write(const std::string& name) override;
    std::uint32_t creation_mode() override { return 0644; }

  private:
    friend class memory_writer;
    friend class memory_pending;
    friend class memory_source;
    std::optional<std::size_t> write_limit(const std::string& name) const;
    void put(const std::string& name, std::shared_ptr<memory_node> node);
    void erase(const std::string& name);
    // The node at the end of a name's symbolic links.
    std::shared_ptr<memory_node> followed(const std::string& name) const;
    std::uint64_t link_count(const memory_node& node) const;
    std::shared_ptr<memory_node> new_node();

    std::map<std::string, std::shared_ptr<memory_node>> files_;
    std::vector<std::string> order_;
    std::set<std::string> refused_open_;
    std::set<std::string> refused_create_;
    std::set<std::string> refused_remove_;
    std::set<std::string> refused_rename_;
    std::map<std::string, std::size_t> write_limits_;
    std::map<file_step, int> failures_;
    bool directory_readable_ = true;
    std::uint32_t user_ = 0;
    std::uint32_t user_group_ = 0;
    std::uint64_t next_inode_ = 1;
    int pending_count_ = 0;
};

}  // namespace pralo
