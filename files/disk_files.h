// The files of the running system.
#pragma once

#include "files/file_services.h"

namespace pralo {

enum class temporary_kind {
    // A file without a name where the file system has them, a hidden named one elsewhere.
    unnamed_where_possible,
    // Always a named one, as on file systems without unnamed files.
    named,
};

class disk_files : public file_services {
  public:
    explicit disk_files(temporary_kind kind = temporary_kind::unnamed_where_possible);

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
    std::uint32_t creation_mode() override { return creation_mode_; }

  private:
    temporary_kind temporary_kind_;
    std::uint32_t creation_mode_;
};

// Renames without ever replacing a file that has the new name; 0 or the system's reason.
int rename_without_replacing(const std::string& from, const std::string& to);

// The status of an open file, as file_status.
int descriptor_status(int descriptor, file_status& status);

}  // namespace pralo
