#include "files/paths.h"

#include <cstring>
#include <random>

namespace pralo {

std::string directory_of(std::string_view name) {
    std::size_t slash = name.rfind('/');
    if (slash == std::string_view::npos) {
        return ".";
    }
    return slash == 0 ? "/" : std::string(name.substr(0, slash));
}

std::string temporary_name(std::string_view beside) {
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    std::size_t slash = beside.rfind('/');
    std::string name(slash == std::string_view::npos ? std::string_view()
                                                     : beside.substr(0, slash + 1));
    name += "\\pralo";
    for (int i = 0; i < 6; ++i) {
        name += letters[pick(random)];
    }
    return name + ".tmp";
}

std::string temporary_name_in(const std::string& directory) {
    return temporary_name(directory.ends_with('/') ? directory : directory + "/");
}

std::string system_reason(int error) {
    return std::strerror(error);
}

}  // namespace pralo
