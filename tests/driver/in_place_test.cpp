#include "driver/in_place.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "program_fixture.h"

namespace pralo {
namespace {

auto writes(std::string text) {
    return [text](output_sink& out) { return out.write(text); };
}

mode_t mode_of(const std::string& path) {
    struct stat status {};
    stat(path.c_str(), &status);
    return status.st_mode & 07777;
}

TEST(replace_file, puts_the_new_text_in_place_with_the_old_permissions) {
    temporary_folder folder;
    std::string target = folder.write("prog.c", "old\n");
    chmod(target.c_str(), 0751);
    EXPECT_FALSE(replace_file(target, {}, writes("new\n")));
    EXPECT_EQ(folder.read("prog.c"), "new\n");
    EXPECT_EQ(mode_of(target), 0751u);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"prog.c"});
}

TEST(replace_file, keeps_the_old_text_under_the_backup_name) {
    temporary_folder folder;
    std::string target = folder.write("averylongname.c", "old\n");
    folder.write("averylon.old", "earlier backup\n");
    EXPECT_FALSE(replace_file(target, {true}, writes("new\n")));
    EXPECT_EQ(folder.read("averylongname.c"), "new\n");
    EXPECT_EQ(folder.read("averylon.old"), "old\n");
}

TEST(replace_file, a_failed_write_leaves_the_target_and_nothing_else) {
    temporary_folder folder;
    std::string target = folder.write("prog.c", "old\n");
    auto error = replace_file(target, {true}, [](output_sink& out) {
        out.write("half");
        return false;
    });
    ASSERT_TRUE(error);
    EXPECT_EQ(folder.read("prog.c"), "old\n");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"prog.c"});
}

TEST(replace_file, an_unwritable_directory_is_reported_and_changes_nothing) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "permissions do not bind the superuser";
    }
    temporary_folder folder;
    std::string target = folder.write("prog.c", "old\n");
    chmod(folder.path().c_str(), 0555);
    auto error = replace_file(target, {}, writes("new\n"));
    chmod(folder.path().c_str(), 0755);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("cannot create a new file in"), std::string::npos) << *error;
    EXPECT_EQ(folder.read("prog.c"), "old\n");
}

TEST(in_place_target, follows_a_symbolic_link_to_its_target) {
    temporary_folder folder;
    std::string real = folder.write("real.c", "x\n");
    ASSERT_EQ(symlink("real.c", folder.file("link.c").c_str()), 0);
    std::string error;
    auto target = in_place_target(folder.file("link.c"), error);
    ASSERT_TRUE(target);
    char resolved[PATH_MAX];
    ASSERT_NE(realpath(real.c_str(), resolved), nullptr);
    EXPECT_EQ(*target, resolved);
    EXPECT_FALSE(in_place_target(folder.file("missing.c"), error));
    EXPECT_EQ(error, "No such file or directory");
}

}  // namespace
}  // namespace pralo
