// A new file on disk that takes its name only when it is put in place.
#pragma once

#include <memory>
#include <string>

#include "files/file_services.h"

namespace pralo {

class pending_disk_file : public pending_file {
  public:
    // A file without a name where the file system of `directory` has them, else (and always
    // with `named_only`) a new hidden temporary name that a signal handler removes.
    static int create(const std::string& directory, bool named_only,
                      std::unique_ptr<pending_file>& file);
    ~pending_disk_file() override;
    pending_disk_file(const pending_disk_file&) = delete;
    pending_disk_file& operator=(const pending_disk_file&) = delete;

    bool write(std::string_view bytes) override;
    // Ends the writing; the descriptor stays open, since an unnamed file is linked through it.
    bool close() override;
    int error() const override { return error_; }
    int sync() override;
    int set_owner(std::uint32_t owner, std::uint32_t group) override;
    int set_mode(std::uint32_t mode) override;
    int status(file_status& status) override;
    int replace(const std::string& target) override;
    int keep_as(const std::string& name) override;

  private:
    pending_disk_file(int descriptor, std::string directory, std::string name);
    int link_unnamed(const std::string& name);
    int link_under_temporary_name(std::string& name, int& slot);
    void placed();

    int descriptor_;
    std::string directory_;
    std::string name_;  // empty while the file has no name
    int slot_ = -1;
    bool writing_ = true;
    bool placed_ = false;
    int error_ = 0;
};

}  // namespace pralo
