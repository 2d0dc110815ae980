#include "driver/shipped_templates.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace pralo {

namespace {

namespace fs = std::filesystem;

struct extension_template {
    std::string_view extension;
    std::string_view template_name;
};

// A row whose template is not shipped is passed over, so a row may wait for its template.
constexpr extension_template extension_templates[] = {
    {".c", "c"},         {".h", "c"},        {".cpp", "c"},   {".hpp", "c"},
    {".cc", "c"},        {".java", "c"},     {".js", "c"},    {".pas", "pascal"},
    {".pp", "pascal"},   {".dpr", "pascal"}, {".sql", "sql"}, {".mod", "modula2"},
    {".def", "modula2"}, {".sh", "shell"},   {".lua", "lua"},
};

bool is_plain_name(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '+';
    });
}

std::optional<fs::path> program_folder() {
    std::error_code error;
    fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::nullopt;
    }
    return program.parent_path();
}

bool is_template_file(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

}  // namespace

std::optional<std::string> shipped_template(std::string_view name) {
    if (!is_plain_name(name)) {
        return std::nullopt;
    }
    std::string file_name = std::string(name) + ".tpl";
    if (auto folder = program_folder()) {
        fs::path installed = *folder / ".." / "share" / "pralo" / "templates" / file_name;
        if (is_template_file(installed)) {
            return installed.lexically_normal().string();
        }
    }
    fs::path built_from = fs::path(PRALO_TEMPLATE_SOURCE_DIR) / file_name;
    if (is_template_file(built_from)) {
        return built_from.string();
    }
    return std::nullopt;
}

std::string extension_of(std::string_view file_name) {
    std::string name = fs::path(file_name).filename().string();
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) {
        return "";
    }
    std::string extension = name.substr(dot);
    for (char& c : extension) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return extension;
}

std::optional<std::string> shipped_name_for_extension(std::string_view file_name) {
    std::string extension = extension_of(file_name);
    for (const extension_template& row : extension_templates) {
        if (row.extension == extension && shipped_template(row.template_name)) {
            return std::string(row.template_name);
        }
    }
    return std::nullopt;
}

}  // namespace pralo
