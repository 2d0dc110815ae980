#include "console/saved_names.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/disk_files.h"
#include "support/memory_files.h"
#include "support/temporary_folder.h"

namespace pralo {
namespace {

struct load_case {
    const char* name;
    const char* file;
    const char* source;
    const char* template_name;
    const char* output;
};

void PrintTo(const load_case& c, std::ostream* out) {
    *out << ::testing::PrintToString(std::string(c.file));
}

class saved_names_load : public ::testing::TestWithParam<load_case> {};

TEST_P(saved_names_load, takes_each_name_from_the_line_of_its_digit) {
    temporary_folder folder;
    std::string path = folder.write("pralo.dat", GetParam().file);
    field_texts fields;
    fields.source_name = "old";
    fields.output_name = "old";
    message_log log;
    EXPECT_TRUE(load_saved_names(fields, path, log));
    EXPECT_EQ(fields.source_name, GetParam().source);
    EXPECT_EQ(fields.template_name, GetParam().template_name);
    EXPECT_EQ(fields.output_name, GetParam().output);
    EXPECT_TRUE(log.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    cases, saved_names_load,
    ::testing::Values(load_case{"two_names", "1 a.txt\n2 b.txt\n", "a.txt", "b.txt", ""},
                      load_case{"crlf_line_ends", "1 s\r\n2 t\r\n3 o\r\n", "s", "t", "o"},
                      load_case{"a_digit_without_a_name", "1\n2 t\n", "", "t", ""},
                      load_case{"a_digit_and_a_blank", "1 \n", "", "", ""},
                      load_case{"blanks_before_the_digit", "   1 x.c\n", "x.c", "", ""},
                      load_case{"a_digit_given_twice", "1 first\n1 second\n", "second", "", ""},
                      load_case{"a_comment_and_an_unknown_digit", "# note\n4 four\n3 out", "", "",
                                "out"},
                      load_case{"an_empty_file", "", "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(saved_names_load, a_missing_file_empties_the_names_and_says_so) {
    temporary_folder folder;
    field_texts fields;
    fields.source_name = "s";
    fields.template_name = "t";
    fields.output_name = "o";
    message_log log;
    EXPECT_FALSE(load_saved_names(fields, folder.file("pralo.dat"), log));
    EXPECT_EQ(fields.source_name, "");
    EXPECT_EQ(fields.template_name, "");
    EXPECT_EQ(fields.output_name, "");
    EXPECT_EQ(log.messages, std::vector<std::string>{"Unable to find \"PRALO.DAT\""});
}

TEST(saved_names_load, a_name_longer_than_a_field_is_cut_to_its_capacity) {
    temporary_folder folder;
    std::string path = folder.write("pralo.dat", "1 " + std::string(300, 'n') + "\n");
    field_texts fields;
    message_log log;
    load_saved_names(fields, path, log);
    EXPECT_EQ(fields.source_name, std::string(name_capacity, 'n'));
}

struct save_case {
    const char* name;
    const char* output;
    const char* saved;
};

class saved_names_save : public ::testing::TestWithParam<save_case> {};

TEST_P(saved_names_save, writes_the_names_and_an_output_name_only_when_kept) {
    memory_files files;
    files.add("pralo.dat", "1 old\n");
    field_texts fields;
    fields.source_name = "a.txt";
    fields.template_name = "b.tpl";
    fields.output_name = GetParam().output;
    message_log log;
    EXPECT_TRUE(save_saved_names(fields, "pralo.dat", files, log));
    EXPECT_EQ(files.content("pralo.dat"), GetParam().saved);
    EXPECT_EQ(files.names(), std::vector<std::string>{"pralo.dat"});
    EXPECT_TRUE(log.messages.empty());
}

void PrintTo(const save_case& c, std::ostream* out) {
    *out << "output \"" << c.output << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    cases, saved_names_save,
    ::testing::Values(save_case{"a_named_output", "c.out", "1 a.txt\n2 b.tpl\n3 c.out\n"},
                      save_case{"no_output", "", "1 a.txt\n2 b.tpl\n"},
                      save_case{"a_temporary_output", "\\pralo1.tmp", "1 a.txt\n2 b.tpl\n"},
                      save_case{"a_temporary_output_in_a_folder", "src/\\pralo1.tmp",
                                "1 a.txt\n2 b.tpl\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(saved_names_save, a_failed_write_keeps_the_old_file_whole) {
    memory_files files;
    files.add("pralo.dat", "1 old.c\n2 old.tpl\n");
    files.fail(file_step::write, ENOSPC);
    field_texts fields;
    fields.source_name = "new.c";
    message_log log;
    EXPECT_FALSE(save_saved_names(fields, "pralo.dat", files, log));
    EXPECT_EQ(files.content("pralo.dat"), "1 old.c\n2 old.tpl\n");
    EXPECT_EQ(files.names(), std::vector<std::string>{"pralo.dat"});
    EXPECT_EQ(log.messages, std::vector<std::string>{"Unable to save filename configuration"});
}

TEST(saved_names_save, what_is_saved_loads_again_from_disk) {
    temporary_folder folder;
    disk_files files;
    field_texts fields;
    fields.source_name = "s.c";
    fields.template_name = "t.tpl";
    fields.output_name = "o.c";
    message_log log;
    ASSERT_TRUE(save_saved_names(fields, folder.file("pralo.dat"), files, log));
    field_texts loaded;
    EXPECT_TRUE(load_saved_names(loaded, folder.file("pralo.dat"), log));
    EXPECT_EQ(loaded.source_name, "s.c");
    EXPECT_EQ(loaded.template_name, "t.tpl");
    EXPECT_EQ(loaded.output_name, "o.c");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(saved_names_save, a_linked_list_is_written_through_the_link_and_keeps_its_permissions) {
    temporary_folder folder;
    disk_files files;
    std::filesystem::create_directory(folder.file("config"));
    std::string real = folder.write("config/pralo.dat", "1 old.c\n");
    ::chmod(real.c_str(), 0640);
    ASSERT_EQ(::symlink("config/pralo.dat", folder.file("pralo.dat").c_str()), 0);
    field_texts fields;
    fields.source_name = "new.c";
    fields.template_name = "c.tpl";
    message_log log;
    ASSERT_TRUE(save_saved_names(fields, folder.file("pralo.dat"), files, log));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("pralo.dat")));
    EXPECT_EQ(folder.read("config/pralo.dat"), "1 new.c\n2 c.tpl\n");
    struct stat status {};
    ASSERT_EQ(::stat(real.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"config", "pralo.dat"}));
}

TEST(saved_names_save, a_directory_that_cannot_be_written_is_reported) {
    temporary_folder folder;
    disk_files files;
    field_texts fields;
    message_log log;
    EXPECT_FALSE(save_saved_names(fields, folder.file("missing/pralo.dat"), files, log));
    EXPECT_EQ(log.messages, std::vector<std::string>{"Unable to save filename configuration"});
}

}  // namespace
}  // namespace pralo
