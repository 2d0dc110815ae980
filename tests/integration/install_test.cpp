// The programs, templates and manual pages as `cmake --install` lays them out in a prefix.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "driver/program_fixture.h"
#include "support/temporary_folder.h"

namespace pralo {
namespace {

using testing::program_result;
using testing::run_program;

namespace fs = std::filesystem;

program_result shell(const std::string& command) {
    return run_program("/bin/sh", {"-c", command});
}

bool command_installed(const std::string& name) {
    return shell("command -v " + name).status == 0;
}

class installed : public ::testing::Test {
  protected:
    void SetUp() override {
        program_result install = run_program(
            PRALO_CMAKE_COMMAND, {"--install", PRALO_BINARY_DIR, "--prefix", prefix.string()});
        ASSERT_EQ(install.status, 0) << install.out << install.err;
    }
    std::string installed_path(const std::string& relative) const {
        return (prefix / relative).string();
    }

    temporary_folder folder;
    fs::path prefix = folder.path() / "prefix";
};

TEST_F(installed, both_programs_run_from_the_prefix) {
    std::string pralofmt = installed_path("bin/pralofmt");
    std::string pralo = installed_path("bin/pralo");
    ASSERT_EQ(::access(pralofmt.c_str(), X_OK), 0) << pralofmt;
    ASSERT_EQ(::access(pralo.c_str(), X_OK), 0) << pralo;
    program_result version = run_program(pralofmt, {"--version"});
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_NE(version.out.find(PRALO_VERSION), std::string::npos) << version.out;
    program_result refused =
        shell("'" + pralo + "' <'" + folder.write("keys", "") + "' 2>&1; echo \"status $?\"");
    EXPECT_EQ(refused.out,
              "pralo: standard input and standard output must be a terminal\nstatus 2\n");
}

TEST_F(installed, each_shipped_template_formats_as_the_one_in_the_source_tree) {
    fs::path shipped = fs::path(PRALO_SOURCE_DIR) / "templates";
    fs::path copies = prefix / "share/pralo/templates";
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(shipped)) {
        found.push_back(entry.path().filename().string());
    }
    ASSERT_FALSE(found.empty());
    std::string pralofmt = installed_path("bin/pralofmt");
    for (const std::string& name : found) {
        SCOPED_TRACE(name);
        std::string stem = fs::path(name).stem().string();
        std::string source =
            (fs::path(PRALO_SOURCE_DIR) / "tests/golden" / stem / "source").string();
        ASSERT_TRUE(fs::exists(copies / name));
        ASSERT_TRUE(fs::exists(source)) << "every shipped template has a golden case";
        program_result from_prefix =
            run_program(pralofmt, {"-t", (copies / name).string(), "--no-header", source});
        program_result from_tree =
            run_program(pralofmt, {"-t", (shipped / name).string(), "--no-header", source});
        EXPECT_EQ(from_prefix.status, 0) << from_prefix.err;
        EXPECT_FALSE(from_prefix.out.empty());
        EXPECT_EQ(from_prefix.out, from_tree.out);
    }
}

// Without -t the installed program takes the templates installed beside it, not the tree's.
TEST_F(installed, pralofmt_finds_its_installed_templates_by_itself) {
    std::string pralofmt = installed_path("bin/pralofmt");
    std::string source = folder.write("a.c", "int f() {\nreturn 1;\n}\n");
    program_result config = run_program(pralofmt, {"--print-config", source});
    EXPECT_EQ(config.status, 0) << config.err;
    std::string installed_template = fs::canonical(prefix / "share/pralo/templates/c.tpl").string();
    EXPECT_NE(config.out.find(installed_template), std::string::npos) << config.out;
    program_result formatted = run_program(pralofmt, {source});
    EXPECT_EQ(formatted.status, 0) << formatted.err;
    EXPECT_EQ(formatted.out, "int f() {\n    return 1;\n}\n");
    program_result by_name = run_program(pralofmt, {"-t", "c", "-"}, "int f() {\nreturn 1;\n}\n");
    EXPECT_EQ(by_name.out, formatted.out) << by_name.err;
}

TEST_F(installed, man_renders_each_page_without_warnings) {
    if (!command_installed("man") || !command_installed("groff")) {
        GTEST_SKIP() << "man and groff are not installed";
    }
    struct page {
        const char* path;
        const char* title;
    };
    for (const page& p : {page{"share/man/man1/pralofmt.1", "PRALOFMT(1)"},
                          page{"share/man/man1/pralo.1", "PRALO(1)"},
                          page{"share/man/man5/pralo-template.5", "PRALO-TEMPLATE(5)"}}) {
        SCOPED_TRACE(p.path);
        std::string file = "'" + installed_path(p.path) + "'";
        ASSERT_TRUE(fs::exists(installed_path(p.path)));
        program_result shown = shell("LC_ALL=C.UTF-8 MANWIDTH=80 man -l --warnings " + file);
        EXPECT_EQ(shown.status, 0);
        EXPECT_EQ(shown.err, "");
        EXPECT_TRUE(shown.out.starts_with(p.title)) << shown.out.substr(0, 200);
        EXPECT_NE(shown.out.find("\nNAME\n"), std::string::npos);
        EXPECT_NE(shown.out.find("\nSEE ALSO\n"), std::string::npos);
        program_result checked = shell("groff -man -ww -z " + file);
        EXPECT_EQ(checked.status, 0);
        EXPECT_EQ(checked.err, "");
    }
}

TEST_F(installed, the_pralofmt_page_names_every_option_of_the_help) {
    if (!command_installed("man")) {
        GTEST_SKIP() << "man is not installed";
    }
    program_result help = run_program(installed_path("bin/pralofmt"), {"--help"});
    ASSERT_EQ(help.status, 0);
    program_result page =
        shell("LC_ALL=C MANWIDTH=80 man -l '" + installed_path("share/man/man1/pralofmt.1") + "'");
    ASSERT_EQ(page.status, 0) << page.err;
    std::vector<std::string> options;
    for (std::size_t at = help.out.find("--"); at != std::string::npos;
         at = help.out.find("--", at + 2)) {
        std::size_t end = help.out.find_first_not_of("abcdefghijklmnopqrstuvwxyz-", at + 2);
        options.push_back(help.out.substr(at, end - at));
    }
    ASSERT_FALSE(options.empty()) << help.out;
    for (const std::string& option : options) {
        EXPECT_NE(page.out.find(option), std::string::npos) << option << " is not in the page";
    }
}

}  // namespace
}  // namespace pralo
