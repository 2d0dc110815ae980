#include "driver/replace_source.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "program_fixture.h"

namespace pralo {
namespace {

using strings = std::vector<std::string>;

// The real file services, with chosen calls made to fail as a full or locked disk would.
class failing_files : public system_replacement_files {
  public:
    std::string fail_remove_of;
    std::string fail_rename_to;  // every rename to this name fails
    std::string fail_rename_from;
    bool remove(const std::string& path) override {
        return path != fail_remove_of && system_replacement_files::remove(path);
    }
    bool rename_no_replace(const std::string& from, const std::string& to) override {
        return to != fail_rename_to && from != fail_rename_from &&
               system_replacement_files::rename_no_replace(from, to);
    }
    std::string last_error() override { return "refused"; }
};

class replace_source_test : public ::testing::Test {
  protected:
    temporary_folder folder;
    std::string source = folder.write("program.pas", "old text\n");
    std::string formatted = folder.write("\\tmp1234", "new text\n");
    std::string resolved(const std::string& name) {
        return system_replacement_files().resolve(folder.file(name));
    }
};

TEST_F(replace_source_test, keeps_the_old_text_as_the_backup) {
    folder.write("program.old", "earlier backup\n");
    chmod(source.c_str(), 0750);
    system_replacement_files files;
    replacement_outcome outcome = replace_source(source, formatted, files);
    EXPECT_TRUE(outcome.replaced);
    EXPECT_EQ(outcome.backup_name, resolved("program.old"));
    EXPECT_EQ(folder.read("program.pas"), "new text\n");
    EXPECT_EQ(folder.read("program.old"), "old text\n");
    EXPECT_EQ(folder.names(), (strings{"program.old", "program.pas"}));
    struct stat status {};
    stat(source.c_str(), &status);
    EXPECT_EQ(status.st_mode & 07777, 0750u);
}

TEST_F(replace_source_test, a_linked_source_stays_a_link_with_the_backup_beside_its_target) {
    std::filesystem::create_directory(folder.file("real"));
    std::string target = folder.write("real/unit.pas", "old unit\n");
    ASSERT_EQ(symlink("real/unit.pas", folder.file("unit.pas").c_str()), 0);
    system_replacement_files files;
    EXPECT_TRUE(replace_source(folder.file("unit.pas"), formatted, files).replaced);
    struct stat status {};
    lstat(folder.file("unit.pas").c_str(), &status);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    EXPECT_EQ(folder.read("real/unit.pas"), "new text\n");
    EXPECT_EQ(folder.read("real/unit.old"), "old unit\n");
}

TEST_F(replace_source_test, every_failure_leaves_the_source_under_its_own_name) {
    struct example {
        const char* step;
        void (*arrange)(failing_files&, const std::string& backup, const std::string& formatted);
        const char* first_message;
    };
    for (const example& e : std::vector<example>{
             {"old backup kept",
              [](failing_files&f, const std::string&backup, const std::string&) {
                  f.fail_remove_of = backup;
              },
              "Can not delete the old backup "},
             {"source not renamed",
              [](failing_files&f, const std::string&backup, const std::string&) {
                  f.fail_rename_to = backup;
              },
              "Can not rename "},
             {"formatted text not renamed",
              [](failing_files&f, const std::string&, const std::string&formatted) {
                  f.fail_rename_from = formatted;
              },
              "Can not rename "},
         }) {
        temporary_folder scratch;
        std::string src = scratch.write("program.pas", "old text\n");
        std::string tmp = scratch.write("\\tmp1", "new text\n");
        scratch.write("program.old", "earlier\n");
        failing_files files;
        std::string real_source = files.resolve(src);
        e.arrange(files, real_source.substr(0, real_source.size() - 4) + ".old", tmp);
        replacement_outcome outcome = replace_source(src, tmp, files);
        EXPECT_FALSE(outcome.replaced) << e.step;
        EXPECT_EQ(scratch.read("program.pas"), "old text\n") << e.step;
        EXPECT_EQ(scratch.read("\\tmp1"), "new text\n") << e.step;
        ASSERT_EQ(outcome.messages.size(), 2u) << e.step;
        EXPECT_TRUE(outcome.messages[0].starts_with(e.first_message)) << outcome.messages[0];
        EXPECT_EQ(outcome.messages[1], "Formatted text kept in " + tmp) << e.step;
    }
}

TEST_F(replace_source_test, says_where_both_texts_are_when_the_source_cannot_be_put_back) {
    failing_files files;
    std::string real_source = files.resolve(source);
    files.fail_rename_to = real_source;
    replacement_outcome outcome = replace_source(source, formatted, files);
    EXPECT_FALSE(outcome.replaced);
    ASSERT_EQ(outcome.messages.size(), 2u);
    EXPECT_EQ(outcome.messages[1],
              "Source kept as " + resolved("program.old") + ", formatted text in " + formatted);
    EXPECT_EQ(folder.read("program.old"), "old text\n");
    EXPECT_EQ(folder.read("\\tmp1234"), "new text\n");
}

TEST_F(replace_source_test, a_missing_source_is_reported) {
    failing_files files;
    std::filesystem::remove(source);
    replacement_outcome outcome = replace_source(source, formatted, files);
    EXPECT_FALSE(outcome.replaced);
    EXPECT_EQ(outcome.messages, (strings{"Can not find source " + source + ": refused",
                                         "Formatted text kept in " + formatted}));
    EXPECT_EQ(folder.read("\\tmp1234"), "new text\n");
}

TEST(rename_no_replace, never_replaces_an_existing_file) {
    temporary_folder folder;
    std::string a = folder.write("a", "a\n");
    std::string b = folder.write("b", "b\n");
    system_replacement_files files;
    EXPECT_FALSE(files.rename_no_replace(a, b));
    EXPECT_EQ(folder.read("b"), "b\n");
    EXPECT_TRUE(files.rename_no_replace(a, folder.file("c")));
    EXPECT_EQ(folder.names(), (strings{"b", "c"}));
}

}  // namespace
}  // namespace pralo
