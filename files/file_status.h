// What the file system tells of one file.
#pragma once

#include <cstdint>

namespace pralo {

enum class file_kind { regular, directory, symbolic_link, other };

struct file_status {
    file_kind kind = file_kind::regular;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    // The permission bits, set-user-ID, set-group-ID and sticky included.
    std::uint32_t mode = 0;
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
    std::uint64_t links = 1;
    std::uint64_t size = 0;
    std::int64_t modified = 0;

    bool same_file_as(const file_status& other) const {
        return device == other.device && inode == other.inode;
    }
};

constexpr std::uint32_t set_user_id = 04000;
constexpr std::uint32_t set_group_id = 02000;

}  // namespace pralo
