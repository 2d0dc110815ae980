#include "driver/replace_source.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/disk_files.h"
#include "files/paths.h"
#include "program_fixture.h"
#include "support/memory_files.h"

namespace pralo {
namespace {

using strings = std::vector<std::string>;

// The checked source and its formatted text, written and ready to take the source's place.
struct prepared {
    in_place_source source;
    std::unique_ptr<pending_file> formatted;

    prepared(file_services& files, const std::string& name, const std::string& text) {
        auto opened = open_in_place(files, name, backup_policy::keep);
        EXPECT_TRUE(std::holds_alternative<in_place_source>(opened));
        source = std::move(std::get<in_place_source>(opened));
        EXPECT_EQ(files.create_pending(directory_of(name), formatted), 0);
        formatted->write(text);
        formatted->close();
    }
};

TEST(replace_source, keeps_the_old_text_as_the_backup_and_the_permissions) {
    temporary_folder folder;
    std::string source = folder.write("program.pas", "old text\n");
    folder.write("program.old", "earlier backup\n");
    ::chmod(source.c_str(), 0750);
    disk_files files;
    prepared run(files, source, "new text\n");
    replacement_outcome outcome = replace_source(files, run.source, *run.formatted, "unused");
    EXPECT_TRUE(outcome.replaced);
    EXPECT_EQ(outcome.messages, strings{});
    EXPECT_TRUE(outcome.backup_name.ends_with("/program.old")) << outcome.backup_name;
    EXPECT_EQ(folder.read("program.pas"), "new text\n");
    EXPECT_EQ(folder.read("program.old"), "old text\n");
    EXPECT_EQ(folder.names(), (strings{"program.old", "program.pas"}));
    struct stat status {};
    ::stat(source.c_str(), &status);
    EXPECT_EQ(status.st_mode & 07777, 0750u);
}

TEST(replace_source, a_linked_source_stays_a_link_with_the_backup_beside_its_target) {
    temporary_folder folder;
    std::filesystem::create_directory(folder.file("real"));
    folder.write("real/unit.pas", "old unit\n");
    ASSERT_EQ(::symlink("real/unit.pas", folder.file("unit.pas").c_str()), 0);
    disk_files files;
    prepared run(files, folder.file("unit.pas"), "new text\n");
    EXPECT_TRUE(replace_source(files, run.source, *run.formatted, "unused").replaced);
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("unit.pas")));
    EXPECT_EQ(folder.read("real/unit.pas"), "new text\n");
    EXPECT_EQ(folder.read("real/unit.old"), "old unit\n");
}

TEST(replace_source, a_failure_keeps_the_source_and_the_formatted_text_under_its_name) {
    for (file_step step :
         {file_step::sync, file_step::remove, file_step::link, file_step::replace}) {
        memory_files files;
        files.add("program.pas", "old text\n");
        files.add("program.old", "earlier\n");
        prepared run(files, "program.pas", "new text\n");
        files.fail(step, EIO);
        replacement_outcome outcome =
            replace_source(files, run.source, *run.formatted, "\\pralo1.tmp");
        EXPECT_FALSE(outcome.replaced);
        EXPECT_EQ(files.content("program.pas"), "old text\n");
        EXPECT_EQ(files.content("\\pralo1.tmp"), "new text\n");
        ASSERT_EQ(outcome.messages.size(), 3u);
        EXPECT_EQ(outcome.messages[0], "Can not replace program.pas:");
        EXPECT_TRUE(outcome.messages[1].starts_with("cannot ")) << outcome.messages[1];
        EXPECT_TRUE(outcome.messages[1].ends_with(": Input/output error")) << outcome.messages[1];
        EXPECT_EQ(outcome.messages[2], "Formatted text kept in \\pralo1.tmp");
    }
}

}  // namespace
}  // namespace pralo
