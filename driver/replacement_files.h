// The file services that replacing a source needs, with a real side on this system.
#pragma once

#include <string>

#include "console/file_services.h"

namespace pralo {

class replacement_files {
  public:
    virtual ~replacement_files() = default;
    virtual bool exists(const std::string& path) = 0;
    virtual bool remove(const std::string& path) = 0;
    // Never replaces: fails when `to` exists.
    virtual bool rename_no_replace(const std::string& from, const std::string& to) = 0;
    // Gives `to` the permission bits of `from`.
    virtual bool copy_permissions(const std::string& from, const std::string& to) = 0;
    // The file a name stands for, following symbolic links; empty when there is none.
    virtual std::string resolve(const std::string& path) = 0;
    // Why the last call failed.
    virtual std::string last_error() = 0;
};

class system_replacement_files : public replacement_files {
  public:
    bool exists(const std::string& path) override;
    bool remove(const std::string& path) override;
    bool rename_no_replace(const std::string& from, const std::string& to) override;
    bool copy_permissions(const std::string& from, const std::string& to) override;
    std::string resolve(const std::string& path) override;
    std::string last_error() override;

  private:
    disk_files disk_;
};

}  // namespace pralo
