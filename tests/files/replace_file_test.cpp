// Replacing a file, through the in-memory files: every step made to fail in turn.
#include "files/replace_file.h"

#include <gtest/gtest.h>

#include "support/memory_files.h"

namespace pralo {
namespace {

using strings = std::vector<std::string>;

content_writer writes(std::string text) {
    return [text](output_sink& out) { return out.write(text); };
}

in_place_source opened(memory_files& files, const std::string& name, backup_policy backup) {
    auto result = open_in_place(files, name, backup);
    if (auto* refusal = std::get_if<std::string>(&result)) {
        ADD_FAILURE() << *refusal;
        return {};
    }
    return std::move(std::get<in_place_source>(result));
}

std::string refusal(memory_files& files, const std::string& name, backup_policy backup) {
    auto result = open_in_place(files, name, backup);
    auto* text = std::get_if<std::string>(&result);
    return text ? *text : "(accepted)";
}

TEST(replace_in_place, keeps_the_old_text_as_the_backup_and_the_owner_and_mode) {
    memory_files files;
    files.add("prog.c", "old\n");
    files.add("prog.old", "earlier backup\n");
    memory_node& source = *files.node("prog.c");
    source.owner = 1234;
    source.group = 5678;
    source.mode = 04751;
    in_place_source in_place = opened(files, "prog.c", backup_policy::keep);
    replace_outcome outcome = replace_in_place(files, in_place, writes("new\n"));
    EXPECT_TRUE(outcome.replaced) << outcome.error;
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(files.content("prog.c"), "new\n");
    EXPECT_EQ(files.content("prog.old"), "old\n");
    EXPECT_EQ(files.names(), (strings{"prog.c", "prog.old"}));
    const memory_node& now = *files.node("prog.c");
    EXPECT_EQ(now.owner, 1234u);
    EXPECT_EQ(now.group, 5678u);
    EXPECT_EQ(now.mode, 04751u);
    EXPECT_EQ(files.pending_count(), 0);
}

// Formatting a formatted file again must not put formatted text in the backup.
TEST(replace_in_place, a_new_text_that_is_the_old_one_changes_nothing) {
    struct example {
        std::string old_text;
        std::string new_text;
        bool unchanged;
    };
    std::string long_text(200000, 'x');
    for (const example& e : std::vector<example>{
             {"same\n", "same\n", true},
             {long_text, long_text, true},
             {"", "", true},
             {"same\n", "same\nmore\n", false},
             {"same\nmore\n", "same\n", false},
             {long_text + "a", long_text + "b", false},
             {"", "new\n", false},
         }) {
        memory_files files;
        files.add("prog.c", e.old_text);
        files.add("prog.old", "original\n");
        in_place_source in_place = opened(files, "prog.c", backup_policy::keep);
        replace_outcome outcome = replace_in_place(files, in_place, writes(e.new_text));
        EXPECT_EQ(outcome.unchanged, e.unchanged) << e.new_text.size();
        EXPECT_EQ(outcome.replaced, !e.unchanged) << e.new_text.size();
        EXPECT_EQ(files.content("prog.c"), e.new_text);
        EXPECT_EQ(files.content("prog.old"), e.unchanged ? "original\n" : e.old_text);
        EXPECT_EQ(files.pending_count(), 0);
    }
}

TEST(replace_in_place, a_user_who_cannot_keep_the_owner_drops_set_user_and_group_id) {
    memory_files files;
    files.run_as(1000, 1000);
    files.add("tool.c", "old\n");
    memory_node& source = *files.node("tool.c");
    source.owner = 2000;
    source.group = 2000;
    source.mode = 06777;
    in_place_source in_place = opened(files, "tool.c", backup_policy::none);
    EXPECT_TRUE(replace_in_place(files, in_place, writes("new\n")).replaced);
    EXPECT_EQ(files.node("tool.c")->mode, 0777u);
}

// After each failure the source holds its old text under its own name, nothing is left
// pending, and the message names the step.
TEST(replace_in_place, every_failing_step_leaves_the_source_whole) {
    struct example {
        file_step step;
        int error;
        const char* message;
    };
    for (const example& e : std::vector<example>{
             {file_step::create_pending, EACCES,
              "cannot create a new file in .: Permission denied"},
             {file_step::write, ENOSPC, "cannot write the new text: No space left on device"},
             {file_step::set_mode, EPERM,
              "cannot set the permissions of the new text: Operation not permitted"},
             {file_step::sync, EIO, "cannot flush the new text to disk: Input/output error"},
             {file_step::remove, EACCES,
              "cannot remove the earlier backup prog.old: Permission denied"},
             {file_step::link, EIO, "cannot keep the backup prog.old: Input/output error"},
             {file_step::replace, EROFS, "cannot put the new text in place: Read-only file system"},
         }) {
        memory_files files;
        files.add("prog.c", "old\n");
        files.add("prog.old", "earlier\n");
        in_place_source in_place = opened(files, "prog.c", backup_policy::keep);
        files.fail(e.step, e.error);
        replace_outcome outcome = replace_in_place(files, in_place, writes("new\n"));
        EXPECT_FALSE(outcome.replaced) << e.message;
        EXPECT_EQ(outcome.error, e.message);
        EXPECT_EQ(files.content("prog.c"), "old\n") << e.message;
        std::optional<std::string> backup = files.content("prog.old");
        EXPECT_TRUE(!backup || backup == "old\n" || backup == "earlier\n") << e.message;
        EXPECT_EQ(files.pending_count(), 0) << e.message;
    }
}

TEST(replace_in_place, a_directory_that_cannot_be_flushed_is_reported_after_the_replacement) {
    memory_files files;
    files.add("dir/prog.c", "old\n");
    in_place_source in_place = opened(files, "dir/prog.c", backup_policy::none);
    files.fail(file_step::sync_directory, EIO);
    replace_outcome outcome = replace_in_place(files, in_place, writes("new\n"));
    EXPECT_TRUE(outcome.replaced);
    EXPECT_EQ(outcome.error,
              "the new text is in place, but the directory dir could not be flushed to disk: "
              "Input/output error");
    EXPECT_EQ(files.content("dir/prog.c"), "new\n");
}

TEST(replace_in_place, copies_the_backup_where_links_are_impossible) {
    memory_files files;
    files.add("prog.c", "old\n");
    in_place_source in_place = opened(files, "prog.c", backup_policy::keep);
    files.fail(file_step::link, EPERM);
    EXPECT_TRUE(replace_in_place(files, in_place, writes("new\n")).replaced);
    EXPECT_EQ(files.content("prog.old"), "old\n");
    EXPECT_EQ(files.content("prog.c"), "new\n");
    EXPECT_EQ(files.pending_count(), 0);
}

TEST(open_in_place, refuses_what_a_replacement_would_damage) {
    struct example {
        const char* why;
        void (*arrange)(memory_files&);
        const char* name;
        const char* refusal;
    };
    for (const example& e : std::vector<example>{
             {"a device", [](memory_files& f) { f.add_device("null"); }, "null",
              "not a regular file; only regular files are replaced; it is left as it is"},
             {"no write bit, even for the super-user",
              [](memory_files& f) {
                  f.add("ro.c", "x");
                  f.node("ro.c")->mode = 0444;
              },
              "ro.c", "the file is read-only; it is left as it is"},
             {"other hard links",
              [](memory_files& f) {
                  f.add("a.c", "x");
                  f.add_hard_link("a.c", "b.c");
              },
              "a.c",
              "the file has 2 hard links; replacing it would leave the other names with the old "
              "text; it is left as it is"},
             {"the backup name is the source", [](memory_files& f) { f.add("prog.old", "x"); },
              "prog.old",
              "its backup name prog.old is the file itself; formatting in place is refused and "
              "nothing is touched"},
             {"the backup name leads to the source",
              [](memory_files& f) {
                  f.add("prog.c", "x");
                  f.add_symbolic_link("prog.old", "prog.c");
              },
              "prog.c",
              "its backup name prog.old is the file itself; formatting in place is refused and "
              "nothing is touched"},
             {"missing", [](memory_files&) {}, "gone.c", "No such file or directory"},
         }) {
        memory_files files;
        e.arrange(files);
        std::vector<std::string> before = files.names();
        EXPECT_EQ(refusal(files, e.name, backup_policy::keep), e.refusal) << e.why;
        EXPECT_EQ(files.names(), before) << e.why;
    }
}

TEST(open_in_place, a_second_run_on_the_same_file_is_refused_while_the_first_holds_it) {
    memory_files files;
    files.add("prog.c", "old\n");
    {
        in_place_source first = opened(files, "prog.c", backup_policy::keep);
        EXPECT_EQ(refusal(files, "prog.c", backup_policy::keep),
                  "another run is formatting this file; it is left to that run");
    }
    EXPECT_EQ(refusal(files, "prog.c", backup_policy::keep), "(accepted)");
}

TEST(open_in_place, a_linked_source_is_replaced_at_its_target_with_the_backup_beside_it) {
    memory_files files;
    files.add("real/unit.pas", "old\n");
    files.add_symbolic_link("unit.pas", "real/unit.pas");
    in_place_source in_place = opened(files, "unit.pas", backup_policy::keep);
    EXPECT_EQ(in_place.target, "real/unit.pas");
    EXPECT_TRUE(replace_in_place(files, in_place, writes("new\n")).replaced);
    EXPECT_EQ(files.node("unit.pas")->kind, file_kind::symbolic_link);
    EXPECT_EQ(files.content("real/unit.pas"), "new\n");
    EXPECT_EQ(files.content("real/unit.old"), "old\n");
}

TEST(write_file, writes_into_a_device_and_a_new_file_where_a_dangling_link_leads) {
    memory_files files;
    files.add_device("tty");
    EXPECT_TRUE(write_file(files, "tty", writes("to the device\n")).replaced);
    EXPECT_EQ(files.node("tty")->kind, file_kind::other);
    EXPECT_EQ(files.content("tty"), "to the device\n");

    files.add_symbolic_link("out.c", "made/out.c");
    EXPECT_TRUE(write_file(files, "out.c", writes("new\n")).replaced);
    EXPECT_EQ(files.node("out.c")->kind, file_kind::symbolic_link);
    EXPECT_EQ(files.content("made/out.c"), "new\n");
    EXPECT_EQ(files.node("made/out.c")->mode, files.creation_mode());
}

TEST(write_file, a_failed_write_leaves_an_existing_file_as_it_was) {
    memory_files files;
    files.add("out.c", "old\n");
    files.fail(file_step::write, ENOSPC);
    replace_outcome outcome = write_file(files, "out.c", writes("new\n"));
    EXPECT_FALSE(outcome.replaced);
    EXPECT_EQ(outcome.error, "cannot write the new text: No space left on device");
    EXPECT_EQ(files.content("out.c"), "old\n");
    EXPECT_EQ(files.pending_count(), 0);
}

}  // namespace
}  // namespace pralo
