// .ci/setup, run against a fake package database, apt-get and sudo.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "driver/program_fixture.h"
#include "support/temporary_folder.h"

namespace pralo {
namespace {

using testing::program_result;
using testing::run_program;

class setup_script : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directory(folder.file("bin"));
        fake("dpkg-query",
             "for package; do :; done\n"
             "if grep -qx \"$package\" \"$FAKE/missing\"; then echo 'unknown ok not-installed';\n"
             "else echo 'install ok installed'; fi\n");
        fake("apt-get", "echo \"apt-get $*\" >> \"$FAKE/log\"\n");
        fake("sudo", "echo sudo >> \"$FAKE/log\"\nexec \"$@\"\n");
        fake("id", "echo \"$FAKE_UID\"\n");
        folder.write("missing", "");
    }
    void fake(const std::string& name, const std::string& body) {
        std::string path = folder.write("bin/" + name, "#!/bin/sh\n" + body);
        ::chmod(path.c_str(), 0755);
    }
    program_result run(const std::string& step, int user) const {
        std::string script = std::string(PRALO_SOURCE_DIR) + "/.ci/setup";
        return run_program("/bin/sh", {"-c",
                                       "FAKE=\"$0\" FAKE_UID=" + std::to_string(user) +
                                           " PATH=\"$0/bin:$PATH\" exec bash \"$1\" " + step,
                                       folder.path().string(), script});
    }

    temporary_folder folder;
};

TEST_F(setup_script, does_nothing_when_every_package_is_there) {
    for (const char* step : {"build", "test", "ci"}) {
        program_result result = run(step, 1000);
        EXPECT_EQ(result.status, 0) << step << result.err;
        EXPECT_EQ(result.out + result.err, "") << step;
    }
    EXPECT_EQ(folder.read("log"), "");
}

TEST_F(setup_script, installs_what_is_missing_through_sudo_and_says_so) {
    folder.write("missing", "tmux\nlibgtest-dev\nclang\n");
    program_result result = run("test", 1000);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "setup: installing libgtest-dev tmux\n");
    EXPECT_EQ(folder.read("log"),
              "sudo\napt-get -o DPkg::Lock::Timeout=600 update\n"
              "sudo\napt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends "
              "libgtest-dev tmux\n");
}

TEST_F(setup_script, installs_as_root_without_sudo_and_only_the_packages_of_its_step) {
    folder.write("missing", "cmake\nclang-format\ntmux\n");
    program_result result = run("build", 0);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(folder.read("log"),
              "apt-get -o DPkg::Lock::Timeout=600 update\n"
              "apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends cmake\n");
    std::filesystem::remove(folder.file("log"));
    run("ci", 0);
    EXPECT_NE(folder.read("log").find("--no-install-recommends cmake tmux clang-format\n"),
              std::string::npos)
        << folder.read("log");
}

TEST_F(setup_script, refuses_an_unknown_step) {
    program_result result = run("everything", 0);
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("usage:"), std::string::npos) << result.err;
    EXPECT_EQ(folder.read("log"), "");
}

}  // namespace
}  // namespace pralo
