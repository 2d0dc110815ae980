#include "console/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "console/screen.h"
#include "files/disk_files.h"
#include "support/memory_files.h"
#include "support/temporary_folder.h"

namespace pralo {
namespace {

std::string newest_message(const screen_model& screen) {
    std::string text = screen.row_text(24).substr(2, 76);
    return text.erase(text.find_last_not_of(' ') + 1);
}

class open_output_test : public ::testing::Test {
  protected:
    std::unique_ptr<writable_file> open(std::string name, const std::string& source = "a.c") {
        output_name = std::move(name);
        return open_output(console, output_name, flag, source, "c.tpl");
    }
    screen_model screen;
    scripted_keyboard keys;
    memory_files files;
    console_context console{screen, keys, files};
    std::string output_name;
    std::int16_t flag = 99;
};

TEST_F(open_output_test, a_new_named_file_is_created_without_a_question) {
    auto file = open("out.c");
    ASSERT_TRUE(file);
    EXPECT_EQ(flag, named_output);
    EXPECT_EQ(files.content("out.c"), "");
    EXPECT_EQ(newest_message(screen), "");
    EXPECT_TRUE(file->write("x"));
    EXPECT_EQ(files.content("out.c"), "x");
}

TEST_F(open_output_test, an_existing_file_is_emptied_unless_the_answer_is_no) {
    struct answer_case {
        int key;
        bool created;
    };
    for (answer_case answer :
         {answer_case{'y', true}, answer_case{'Y', true}, answer_case{key::enter, true},
          answer_case{'n', false}, answer_case{'N', false}}) {
        files.add("out.c", "old text");
        keys.press(answer.key);
        auto file = open("out.c");
        EXPECT_EQ(static_cast<bool>(file), answer.created) << answer.key;
        EXPECT_EQ(files.content("out.c"), answer.created ? "" : "old text") << answer.key;
        EXPECT_EQ(flag, named_output);
        EXPECT_EQ(newest_message(screen), "File < out.c >, Exist - Overwrite ?? (y/n):");
    }
    EXPECT_EQ(keys.keys_left(), 0U);
}

TEST_F(open_output_test, a_function_key_as_the_answer_is_taken_whole) {
    files.add("out.c", "old");
    keys.press_extended(scan::f1);
    EXPECT_TRUE(open("out.c"));
    EXPECT_EQ(keys.keys_left(), 0U);
}

TEST_F(open_output_test, a_file_that_cannot_be_created_is_reported) {
    files.refuse_create("out.c");
    EXPECT_FALSE(open("out.c"));
    EXPECT_EQ(newest_message(screen), "Unable to open output file out.c !!");
}

TEST_F(open_output_test, the_source_or_template_is_never_emptied) {
    files.add("a.c", "source");
    files.add("c.tpl", "template");
    EXPECT_FALSE(open("a.c"));
    EXPECT_EQ(newest_message(screen), "Output file is the source or template file: a.c");
    EXPECT_FALSE(open("c.tpl"));
    EXPECT_EQ(files.content("a.c"), "source");
    EXPECT_EQ(files.content("c.tpl"), "template");
    EXPECT_EQ(keys.keys_left(), 0U);
}

TEST_F(open_output_test, an_empty_name_gives_a_temporary_file_beside_the_source) {
    for (const std::string source : {"src/prog.c", "prog.c", ""}) {
        std::string directory = source.starts_with("src/") ? "src/" : "";
        auto file = open("", source);
        ASSERT_TRUE(file) << source;
        EXPECT_EQ(flag, temporary);
        EXPECT_TRUE(output_name.starts_with(directory + "\\pralo")) << output_name;
        EXPECT_TRUE(is_temporary_name(output_name));
        // Being written, but under no name that a run could leave behind.
        EXPECT_EQ(files.pending_count(), 1);
        EXPECT_FALSE(files.exists(output_name));
        file.reset();
        EXPECT_EQ(newest_message(screen), "");
    }
}

// Every name is taken.
class full_files : public memory_files {
  public:
    int create_pending(const std::string&, std::unique_ptr<pending_file>&) override {
        return EEXIST;
    }
};

TEST(open_output, no_free_temporary_name_sets_the_flag_to_minus_one) {
    screen_model screen;
    scripted_keyboard keys;
    full_files files;
    console_context console{screen, keys, files};
    std::string name;
    std::int16_t flag = 0;
    EXPECT_FALSE(open_output(console, name, flag, "a.c", "c.tpl"));
    EXPECT_EQ(flag, no_temporary_name);
    EXPECT_EQ(name, "");
    EXPECT_EQ(newest_message(screen), "Unable to create unique temporary name.");
}

TEST(open_output, a_temporary_file_on_disk_is_new_and_for_its_owner_only) {
    temporary_folder folder;
    screen_model screen;
    scripted_keyboard keys;
    disk_files files;
    console_context console{screen, keys, files};
    std::string name;
    std::int16_t flag = 0;
    std::string source = folder.write("prog.c", "x");
    auto file = open_output(console, name, flag, source, "");
    ASSERT_TRUE(file);
    EXPECT_EQ(flag, temporary);
    EXPECT_EQ(name.substr(0, folder.path().string().size() + 7),
              folder.path().string() + "/\\pralo");
    // Until a failed replacement keeps it, the file has no name that could be left behind.
    EXPECT_EQ(folder.names(), std::vector<std::string>{"prog.c"});
    ASSERT_EQ(static_cast<pending_file&>(*file).keep_as(name), 0);
    struct stat status {};
    ASSERT_EQ(::lstat(name.c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(status.st_mode & 0777, 0600U);
}

TEST(is_temporary_name, looks_at_the_last_component) {
    EXPECT_TRUE(is_temporary_name("\\pralo1.tmp"));
    EXPECT_TRUE(is_temporary_name("dir/sub/\\x"));
    EXPECT_FALSE(is_temporary_name("dir\\/x"));
    EXPECT_FALSE(is_temporary_name("out.c"));
    EXPECT_FALSE(is_temporary_name(""));
    EXPECT_FALSE(is_temporary_name("dir/"));
}

}  // namespace
}  // namespace pralo
