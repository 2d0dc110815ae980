#include "support/memory_files.h"

#include <algorithm>

#include "files/paths.h"

namespace pralo {

namespace {

bool write_allowed(const memory_node& node, std::uint32_t user, std::uint32_t group) {
    if (user == 0) {
        return (node.mode & 0222) != 0;
    }
    if (node.owner == user) {
        return (node.mode & 0200) != 0;
    }
    return node.group == group ? (node.mode & 0020) != 0 : (node.mode & 0002) != 0;
}

void describe(const memory_node& node, std::uint64_t links, file_status& status) {
    status.kind = node.kind;
    status.device = 1;
    status.inode = node.inode;
    status.mode = node.mode;
    status.owner = node.owner;
    status.group = node.group;
    status.links = links;
    status.size = node.content.size();
}

}  // namespace

// Appends to a node, as far as the write limit of its name allows.
class memory_writer : public writable_file {
  public:
    memory_writer(memory_files& files, std::shared_ptr<memory_node> node, std::string name)
        : files_(files), node_(std::move(node)), name_(std::move(name)) {}

    bool write(std::string_view bytes) override {
        if (closed_) {
            error_ = EBADF;
            return false;
        }
        if (int failure = files_.failure(file_step::write)) {
            error_ = failure;
            return false;
        }
        std::string& content = node_->content;
        std::optional<std::size_t> limit = files_.write_limit(name_);
        if (limit && content.size() + bytes.size() > *limit) {
            content.append(bytes.substr(0, *limit - std::min(*limit, content.size())));
            error_ = ENOSPC;
            return false;
        }
        content.append(bytes);
        return true;
    }
    bool close() override {
        bool was_open = !closed_;
        closed_ = true;
        return was_open;
    }
    int error() const override { return error_; }

  protected:
    memory_files& files_;
    std::shared_ptr<memory_node> node_;
    std::string name_;
    bool closed_ = false;
    int error_ = 0;
};

class memory_pending : public pending_file {
  public:
    memory_pending(memory_files& files, std::shared_ptr<memory_node> node, std::string name)
        : files_(files), node_(node), writer_(files, node, std::move(name)) {
        ++files_.pending_count_;
    }
    ~memory_pending() override {
        if (!placed_) {
            --files_.pending_count_;
        }
    }

    bool write(std::string_view bytes) override { return writer_.write(bytes); }
    bool close() override { return writer_.close(); }
    int error() const override { return writer_.error(); }
    int sync() override { return files_.failure(file_step::sync); }
    int set_owner(std::uint32_t owner, std::uint32_t group) override {
        if (int failure = files_.failure(file_step::set_owner)) {
            return failure;
        }
        if (files_.user_ != 0) {
            return owner == files_.user_ && group == files_.user_group_ ? 0 : EPERM;
        }
        node_->owner = owner;
        node_->group = group;
        return 0;
    }
    int set_mode(std::uint32_t mode) override {
        if (int failure = files_.failure(file_step::set_mode)) {
            return failure;
        }
        node_->mode = mode;
        return 0;
    }
    int status(file_status& status) override {
        describe(*node_, 0, status);
        return 0;
    }
    int replace(const std::string& target) override {
        if (int failure = files_.failure(file_step::replace)) {
            return failure;
        }
        if (files_.refused_rename_.count(target) > 0) {
            return EACCES;
        }
        return place(target);
    }
    int keep_as(const std::string& name) override {
        if (int failure = files_.failure(file_step::keep_as)) {
            return failure;
        }
        return files_.exists(name) ? EEXIST : place(name);
    }

  private:
    int place(const std::string& name) {
        files_.put(name, node_);
        placed_ = true;
        --files_.pending_count_;
        return 0;
    }

    memory_files& files_;
    std::shared_ptr<memory_node> node_;
    memory_writer writer_;
    bool placed_ = false;
};

class memory_source : public source_file {
  public:
    explicit memory_source(std::shared_ptr<memory_node> node, memory_files& files)
        : node_(std::move(node)), files_(files), text_(node_->content) {}
    ~memory_source() override {
        if (holds_lock_) {
            node_->locked = false;
        }
    }
    std::ptrdiff_t read(char* buffer, std::size_t size) override {
        return text_.read(buffer, size);
    }
    int status(file_status& status) override {
        describe(*node_, files_.link_count(*node_), status);
        return 0;
    }
    int try_lock() override {
        if (int failure = files_.failure(file_step::lock)) {
            return failure;
        }
        if (node_->locked) {
            return EWOULDBLOCK;
        }
        node_->locked = holds_lock_ = true;
        return 0;
    }

  private:
    std::shared_ptr<memory_node> node_;
    memory_files& files_;
    string_source text_;
    bool holds_lock_ = false;
};

class memory_scratch : public scratch_file {
  public:
    explicit memory_scratch(memory_files& files) : files_(files) {}
    ~memory_scratch() override { files_.scratch_file_closed(); }
    memory_scratch(const memory_scratch&) = delete;
    memory_scratch& operator=(const memory_scratch&) = delete;

    bool write(std::string_view bytes) override {
        if (int failure = files_.failure(file_step::write)) {
            error_ = failure;
            return false;
        }
        std::size_t room = files_.take_scratch_room(bytes.size());
        content_.append(bytes.substr(0, room));
        error_ = room < bytes.size() ? ENOSPC : 0;
        return error_ == 0;
    }
    int error() const override { return error_; }
    int rewind() override {
        read_at_ = 0;
        return 0;
    }
    // The room taken is not given back: a file written over runs short of room no later
    // than a new one would.
    int start_over() override {
        content_.clear();
        read_at_ = 0;
        return 0;
    }
    std::ptrdiff_t read(char* buffer, std::size_t size) override {
        if (int failure = files_.failure(file_step::read_scratch)) {
            error_ = failure;
            return -1;
        }
        std::size_t count = std::min(size, content_.size() - read_at_);
        content_.copy(buffer, count, read_at_);
        read_at_ += count;
        return static_cast<std::ptrdiff_t>(count);
    }

  private:
    memory_files& files_;
    std::string content_;
    std::size_t read_at_ = 0;
    int error_ = 0;
};

int memory_files::failure(file_step step) const {
    auto found = failures_.find(step);
    return found == failures_.end() ? 0 : found->second;
}

std::shared_ptr<memory_node> memory_files::new_node() {
    auto created = std::make_shared<memory_node>();
    created->inode = next_inode_++;
    created->owner = user_;
    created->group = user_group_;
    return created;
}

void memory_files::put(const std::string& name, std::shared_ptr<memory_node> node) {
    if (files_.count(name) == 0) {
        order_.push_back(name);
    }
    files_[name] = std::move(node);
}

void memory_files::add(const std::string& name, const std::string& content) {
    if (memory_node* found = node(name)) {
        found->content = content;
        return;
    }
    auto created = new_node();
    created->content = content;
    put(name, created);
}

void memory_files::add_symbolic_link(const std::string& name, const std::string& target) {
    auto created = new_node();
    created->kind = file_kind::symbolic_link;
    created->link_target = target;
    put(name, created);
}

void memory_files::add_device(const std::string& name) {
    auto created = new_node();
    created->kind = file_kind::other;
    created->mode = 0666;
    put(name, created);
}

void memory_files::add_hard_link(const std::string& existing, const std::string& name) {
    put(name, files_.at(existing));
}

memory_node* memory_files::node(const std::string& name) {
    auto found = files_.find(name);
    return found == files_.end() ? nullptr : found->second.get();
}

std::optional<std::string> memory_files::content(const std::string& name) const {
    auto found = files_.find(name);
    if (found == files_.end()) {
        return std::nullopt;
    }
    return found->second->content;
}

std::shared_ptr<memory_node> memory_files::followed(const std::string& name) const {
    std::string current = name;
    for (int depth = 0; depth < 40; ++depth) {
        auto found = files_.find(current);
        if (found == files_.end()) {
            return nullptr;
        }
        if (found->second->kind != file_kind::symbolic_link) {
            return found->second;
        }
        current = found->second->link_target;
    }
    return nullptr;
}

std::uint64_t memory_files::link_count(const memory_node& node) const {
    return static_cast<std::uint64_t>(
        std::count_if(files_.begin(), files_.end(),
                      [&](const auto& entry) { return entry.second.get() == &node; }));
}

bool memory_files::exists(const std::string& name) {
    return files_.count(name) > 0;
}

std::unique_ptr<byte_source> memory_files::open_read(const std::string& name) {
    std::unique_ptr<source_file> file;
    if (open_source(name, file) != 0) {
        return nullptr;
    }
    return file;
}

create_result memory_files::create(const std::string& name, create_mode mode) {
    if (mode != create_mode::replace_content && exists(name)) {
        return create_result{nullptr, true, EEXIST};
    }
    if (refused_create_.count(name) > 0) {
        return create_result{nullptr, false, EACCES};
    }
    std::shared_ptr<memory_node> target = followed(name);
    if (!target) {
        target = new_node();
        put(name, target);
    }
    if (target->kind == file_kind::regular) {
        target->content.clear();
    }
    return create_result{std::make_unique<memory_writer>(*this, target, name), false, 0};
}

int memory_files::remove(const std::string& name) {
    if (int failed = failure(file_step::remove)) {
        return failed;
    }
    if (!exists(name)) {
        return ENOENT;
    }
    if (refused_remove_.count(name) > 0) {
        return EACCES;
    }
    erase(name);
    return 0;
}

bool memory_files::rename_new(const std::string& from, const std::string& to) {
    if (!exists(from) || exists(to) || refused_rename_.count(from) > 0) {
        return false;
    }
    std::shared_ptr<memory_node> moved = files_[from];
    erase(from);
    put(to, moved);
    return true;
}

bool memory_files::same_file(const std::string& first, const std::string& second) {
    std::shared_ptr<memory_node> one = followed(first);
    return one && one == followed(second);
}

std::optional<std::vector<std::string>> memory_files::normal_files() {
    if (!directory_readable_) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (const std::string& name : order_) {
        if (name[0] != '.' && name.find('/') == std::string::npos &&
            files_[name]->kind == file_kind::regular) {
            names.push_back(name);
        }
    }
    return names;
}

int memory_files::status(const std::string& name, file_status& status, follow_links follow) {
    std::shared_ptr<memory_node> found;
    if (follow == follow_links::yes) {
        found = followed(name);
    } else if (exists(name)) {
        found = files_[name];
    }
    if (!found) {
        return ENOENT;
    }
    describe(*found, link_count(*found), status);
    return 0;
}

int memory_files::read_link(const std::string& name, std::string& target) {
    memory_node* found = node(name);
    if (!found) {
        return ENOENT;
    }
    if (found->kind != file_kind::symbolic_link) {
        return EINVAL;
    }
    target = found->link_target;
    return 0;
}

int memory_files::resolve(const std::string& name, std::string& resolved) {
    std::string current = name;
    for (int depth = 0; depth < 40; ++depth) {
        memory_node* found = node(current);
        if (!found) {
            return ENOENT;
        }
        if (found->kind != file_kind::symbolic_link) {
            resolved = current;
            return 0;
        }
        current = found->link_target;
    }
    return ELOOP;
}

int memory_files::open_source(const std::string& name, std::unique_ptr<source_file>& file) {
    if (int failed = failure(file_step::open_source)) {
        return failed;
    }
    std::shared_ptr<memory_node> found = followed(name);
    if (!found) {
        return ENOENT;
    }
    if (refused_open_.count(name) > 0) {
        return EACCES;
    }
    file = std::make_unique<memory_source>(found, *this);
    return 0;
}

int memory_files::create_pending(const std::string& directory,
                                 std::unique_ptr<pending_file>& file) {
    if (int failed = failure(file_step::create_pending)) {
        return failed;
    }
    std::string name = temporary_name(directory + "/");
    if (refused_create_.count(name) > 0) {
        return EACCES;
    }
    auto created = new_node();
    created->mode = 0600;
    file = std::make_unique<memory_pending>(*this, created, name);
    return 0;
}

int memory_files::create_scratch(std::unique_ptr<scratch_file>& file) {
    if (int failed = failure(file_step::create_scratch)) {
        return failed;
    }
    std::lock_guard lock(scratch_mutex_);
    ++scratch_files_made_;
    most_scratch_files_open_ = std::max(most_scratch_files_open_, ++scratch_files_open_);
    file = std::make_unique<memory_scratch>(*this);
    return 0;
}

std::size_t memory_files::take_scratch_room(std::size_t wanted) {
    std::lock_guard lock(scratch_mutex_);
    std::size_t room = wanted;
    if (scratch_limit_) {
        room = std::min(wanted, *scratch_limit_ - std::min(*scratch_limit_, scratch_bytes_));
    }
    scratch_bytes_ += room;
    return room;
}

void memory_files::scratch_file_closed() {
    std::lock_guard lock(scratch_mutex_);
    --scratch_files_open_;
}

int memory_files::scratch_files_open() const {
    std::lock_guard lock(scratch_mutex_);
    return scratch_files_open_;
}

int memory_files::most_scratch_files_open() const {
    std::lock_guard lock(scratch_mutex_);
    return most_scratch_files_open_;
}

int memory_files::scratch_files_made() const {
    std::lock_guard lock(scratch_mutex_);
    return scratch_files_made_;
}

std::size_t memory_files::scratch_bytes() const {
    std::lock_guard lock(scratch_mutex_);
    return scratch_bytes_;
}

int memory_files::link(const std::string& from, const std::string& to) {
    if (int failed = failure(file_step::link)) {
        return failed;
    }
    if (exists(to)) {
        return EEXIST;
    }
    std::shared_ptr<memory_node> found = followed(from);
    if (!found) {
        return ENOENT;
    }
    put(to, found);
    return 0;
}

int memory_files::sync_directory(const std::string&) {
    return failure(file_step::sync_directory);
}

bool memory_files::may_write(const std::string& name) {
    std::shared_ptr<memory_node> found = followed(name);
    return found && write_allowed(*found, user_, user_group_);
}

std::optional<std::size_t> memory_files::write_limit(const std::string& name) const {
    for (const auto& [suffix, bytes] : write_limits_) {
        if (name.size() >= suffix.size() && name.ends_with(suffix)) {
            return bytes;
        }
    }
    return std::nullopt;
}

void memory_files::erase(const std::string& name) {
    files_.erase(name);
    order_.erase(std::find(order_.begin(), order_.end(), name));
}

}  // namespace pralo
