#include "console/memory_files.h"

#include <algorithm>

namespace pralo {

class memory_file : public writable_file {
  public:
    memory_file(memory_files& files, std::string name) : files_(files), name_(std::move(name)) {}

    bool write(std::string_view bytes) override {
        if (closed_ || !files_.exists(name_)) {
            return false;
        }
        std::string& content = files_.files_[name_];
        std::optional<std::size_t> limit = files_.write_limit(name_);
        if (limit && content.size() + bytes.size() > *limit) {
            content.append(bytes.substr(0, *limit - std::min(*limit, content.size())));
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

  private:
    memory_files& files_;
    std::string name_;
    bool closed_ = false;
};

void memory_files::add(const std::string& name, const std::string& content) {
    if (!exists(name)) {
        order_.push_back(name);
    }
    files_[name] = content;
}

std::optional<std::string> memory_files::content(const std::string& name) const {
    auto found = files_.find(name);
    if (found == files_.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::unique_ptr<byte_source> memory_files::open_read(const std::string& name) {
    if (!exists(name) || refused_open_.count(name) > 0) {
        return nullptr;
    }
    return std::make_unique<string_source>(files_[name]);
}

create_result memory_files::create(const std::string& name, create_mode mode) {
    if (mode != create_mode::replace_content && exists(name)) {
        return create_result{nullptr, true};
    }
    if (refused_create_.count(name) > 0) {
        return create_result{nullptr, false};
    }
    add(name, "");
    return create_result{std::make_unique<memory_file>(*this, name), false};
}

bool memory_files::remove(const std::string& name) {
    if (!exists(name) || refused_remove_.count(name) > 0) {
        return false;
    }
    erase(name);
    return true;
}

bool memory_files::rename_new(const std::string& from, const std::string& to) {
    if (!exists(from) || exists(to) || refused_rename_.count(from) > 0) {
        return false;
    }
    move(from, to);
    return true;
}

bool memory_files::replace(const std::string& from, const std::string& to) {
    if (!exists(from) || refused_rename_.count(from) > 0) {
        return false;
    }
    if (from != to) {
        move(from, to);
    }
    return true;
}

bool memory_files::same_file(const std::string& first, const std::string& second) {
    return exists(first) && first == second;
}

std::optional<std::vector<std::string>> memory_files::normal_files() {
    if (!directory_readable_) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (const std::string& name : order_) {
        if (name[0] != '.' && name.find('/') == std::string::npos) {
            names.push_back(name);
        }
    }
    return names;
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

void memory_files::move(const std::string& from, const std::string& to) {
    std::string content = files_[from];
    erase(from);
    add(to, content);
}

}  // namespace pralo
