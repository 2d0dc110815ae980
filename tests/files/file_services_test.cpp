#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

#include "files/descriptors.h"
#include "files/disk_files.h"
#include "files/temporary_cleanup.h"
#include "support/temporary_folder.h"

namespace pralo {
namespace {

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class disk_files_test : public ::testing::Test {
  protected:
    temporary_folder folder;
    disk_files files;
};

TEST_F(disk_files_test, rename_new_never_replaces_a_file) {
    std::string from = folder.write("a", "one");
    std::string to = folder.write("b", "two");
    EXPECT_FALSE(files.rename_new(from, to));
    EXPECT_EQ(read_all(from), "one");
    EXPECT_EQ(read_all(to), "two");
    std::string free_name = folder.file("c");
    EXPECT_TRUE(files.rename_new(from, free_name));
    EXPECT_FALSE(files.exists(from));
    EXPECT_EQ(read_all(free_name), "one");
}

TEST_F(disk_files_test, a_new_only_file_is_private_and_never_an_existing_name_or_link) {
    std::string taken = folder.write("taken", "kept");
    create_result result = files.create(taken, create_mode::new_only);
    EXPECT_FALSE(result.file);
    EXPECT_TRUE(result.name_taken);
    EXPECT_EQ(read_all(taken), "kept");

    std::string link = folder.file("link");
    ASSERT_EQ(::symlink(folder.file("target").c_str(), link.c_str()), 0);
    EXPECT_FALSE(files.create(link, create_mode::new_only).file);
    EXPECT_FALSE(std::filesystem::exists(folder.file("target")));

    std::string fresh = folder.file("fresh");
    result = files.create(fresh, create_mode::new_only);
    ASSERT_TRUE(result.file);
    EXPECT_TRUE(result.file->write("new"));
    EXPECT_TRUE(result.file->close());
    EXPECT_EQ(read_all(fresh), "new");
    struct stat status {};
    ASSERT_EQ(::stat(fresh.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600U);
}

TEST_F(disk_files_test, a_new_shared_file_has_the_usual_permissions_but_never_replaces) {
    std::string taken = folder.write("taken", "kept");
    EXPECT_TRUE(files.create(taken, create_mode::new_shared).name_taken);
    EXPECT_EQ(read_all(taken), "kept");
    mode_t mask = ::umask(022);
    create_result result = files.create(folder.file("copy"), create_mode::new_shared);
    ::umask(mask);
    ASSERT_TRUE(result.file);
    struct stat status {};
    ASSERT_EQ(::stat(folder.file("copy").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644U);
}

TEST_F(disk_files_test, replacing_content_empties_an_existing_file) {
    std::string name = folder.write("out", "old content");
    create_result result = files.create(name, create_mode::replace_content);
    ASSERT_TRUE(result.file);
    EXPECT_TRUE(result.file->write("x"));
    EXPECT_TRUE(result.file->close());
    EXPECT_EQ(read_all(name), "x");
}

TEST_F(disk_files_test, a_directory_is_not_opened_for_reading) {
    std::filesystem::create_directory(folder.file("sub"));
    EXPECT_TRUE(files.exists(folder.file("sub")));
    EXPECT_FALSE(files.open_read(folder.file("sub")));
    EXPECT_FALSE(files.open_read(folder.file("missing")));
    EXPECT_TRUE(files.open_read(folder.write("a", "x")));
}

TEST_F(disk_files_test, same_file_follows_links) {
    std::string name = folder.write("a", "x");
    std::string link = folder.file("l");
    ASSERT_EQ(::symlink(name.c_str(), link.c_str()), 0);
    EXPECT_TRUE(files.same_file(name, link));
    EXPECT_FALSE(files.same_file(name, folder.write("b", "x")));
    EXPECT_FALSE(files.same_file(name, folder.file("missing")));
}

TEST_F(disk_files_test, normal_files_are_regular_files_without_a_leading_dot) {
    folder.write("a.txt", "");
    folder.write("b", "");
    folder.write(".hidden", "");
    std::filesystem::create_directory(folder.file("dir"));
    auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    std::optional<std::vector<std::string>> names = files.normal_files();
    std::filesystem::current_path(previous);
    ASSERT_TRUE(names);
    std::sort(names->begin(), names->end());
    EXPECT_EQ(*names, (std::vector<std::string>{"a.txt", "b"}));
}

// A pending file is seen under no name until it is put in place, and leaves nothing when it
// is dropped; the named kind, for file systems without unnamed files, removes its own name.
TEST_F(disk_files_test, a_pending_file_shows_only_when_placed) {
    for (temporary_kind kind : {temporary_kind::unnamed_where_possible, temporary_kind::named}) {
        temporary_folder scratch;
        disk_files disk(kind);
        std::string target = scratch.write("prog.c", "old");
        {
            std::unique_ptr<pending_file> dropped;
            ASSERT_EQ(disk.create_pending(scratch.path().string(), dropped), 0);
            EXPECT_TRUE(dropped->write("lost"));
        }
        EXPECT_EQ(scratch.names(), std::vector<std::string>{"prog.c"});

        std::unique_ptr<pending_file> kept;
        ASSERT_EQ(disk.create_pending(scratch.path().string(), kept), 0);
        EXPECT_TRUE(kept->write("kept"));
        EXPECT_EQ(kept->keep_as(target), EEXIST);
        EXPECT_EQ(kept->keep_as(scratch.file("kept.c")), 0);
        EXPECT_EQ(scratch.read("kept.c"), "kept");

        std::unique_ptr<pending_file> replacing;
        ASSERT_EQ(disk.create_pending(scratch.path().string(), replacing), 0);
        EXPECT_TRUE(replacing->write("new"));
        EXPECT_EQ(replacing->sync(), 0);
        EXPECT_EQ(replacing->replace(target), 0);
        replacing.reset();
        kept.reset();
        EXPECT_EQ(scratch.read("prog.c"), "new");
        EXPECT_EQ(scratch.names(), (std::vector<std::string>{"kept.c", "prog.c"}));
    }
}

// Sets an environment variable for one test, and puts it back.
class scoped_environment {
  public:
    scoped_environment(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~scoped_environment() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(disk_files_test, a_scratch_file_reads_back_what_was_written_and_leaves_no_name) {
    for (temporary_kind kind : {temporary_kind::unnamed_where_possible, temporary_kind::named}) {
        scoped_environment temporary("TMPDIR", folder.path().string());
        disk_files disk(kind);
        std::unique_ptr<scratch_file> scratch;
        ASSERT_EQ(disk.create_scratch(scratch), 0);
        EXPECT_TRUE(folder.names().empty());
        std::string block(100000, 'x');
        block[99999] = '\n';
        std::string written = "first\n" + block + "last\n";
        EXPECT_TRUE(scratch->write("first\n"));
        EXPECT_TRUE(scratch->write(block));
        EXPECT_TRUE(scratch->write("last\n"));
        for (int reading = 0; reading < 2; ++reading) {
            ASSERT_EQ(scratch->rewind(), 0);
            EXPECT_EQ(read_whole(*scratch), written);
        }
        // Written over: the new text comes back first, however much of the old one follows.
        ASSERT_EQ(scratch->start_over(), 0);
        std::string again = "again\n" + block.substr(0, 5000);
        EXPECT_TRUE(scratch->write(again));
        ASSERT_EQ(scratch->rewind(), 0);
        EXPECT_EQ(read_whole(*scratch).value_or("").substr(0, again.size()), again);
        // A file that held much gives its room back when it starts over.
        std::string much(9 << 20, 'y');
        EXPECT_TRUE(scratch->write(much));
        ASSERT_EQ(scratch->start_over(), 0);
        EXPECT_TRUE(scratch->write("short\n"));
        ASSERT_EQ(scratch->rewind(), 0);
        EXPECT_EQ(read_whole(*scratch), "short\n");
        EXPECT_TRUE(folder.names().empty());
    }
}

// Whatever the system moves, and however much it takes, reading goes on right after it.
TEST_F(disk_files_test, a_scratch_file_sends_its_text_on_from_the_reading_position) {
    scoped_environment temporary("TMPDIR", folder.path().string());
    temporary_folder outputs;
    std::string text(3000000, 'x');  // more than the system moves at once
    for (std::size_t i = 0; i < text.size(); i += 61) {
        text[i] = static_cast<char>('a' + i % 26);
    }
    struct destination {
        const char* name;
        int flags;
        bool all_moved;
    };
    for (const destination& d :
         {destination{"new file", O_WRONLY | O_CREAT, true},
          destination{"file open for appending", O_WRONLY | O_CREAT | O_APPEND, false}}) {
        std::unique_ptr<scratch_file> scratch;
        ASSERT_EQ(files.create_scratch(scratch), 0);
        ASSERT_TRUE(scratch->write(text));
        ASSERT_EQ(scratch->rewind(), 0);
        char first[5];
        ASSERT_EQ(scratch->read(first, sizeof first), 5);
        int out = ::open(outputs.file(d.name).c_str(), d.flags, 0600);
        ASSERT_GE(out, 0);
        descriptor_sink sink(out);
        std::size_t moved = 1;
        EXPECT_EQ(scratch->send_to(sink, 2500000, moved), 0) << d.name;
        ::close(out);
        if (d.all_moved) {
            EXPECT_EQ(moved, 2500000u);
        }
        EXPECT_EQ(outputs.read(d.name), text.substr(5, moved)) << d.name;
        EXPECT_EQ(read_whole(*scratch), text.substr(5 + moved)) << d.name;
    }
    // Nothing moves to a sink without a descriptor, nor to a pipe, which would keep the pages
    // of the scratch file rather than copies, nor to a device that is always full.
    std::unique_ptr<scratch_file> scratch;
    ASSERT_EQ(files.create_scratch(scratch), 0);
    ASSERT_TRUE(scratch->write(text));
    ASSERT_EQ(scratch->rewind(), 0);
    string_sink kept;
    std::size_t moved = 1;
    EXPECT_EQ(scratch->send_to(kept, text.size(), moved), 0);
    EXPECT_EQ(moved, 0u);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    descriptor_sink pipe_sink(ends[1]);
    EXPECT_EQ(scratch->send_to(pipe_sink, 1000, moved), 0);
    ::close(ends[0]);
    ::close(ends[1]);
    EXPECT_EQ(moved, 0u);
    if (!outputs.make_full_device("full")) {
        GTEST_SKIP() << "cannot make a device node here";
    }
    int full = ::open(outputs.file("full").c_str(), O_WRONLY);
    ASSERT_GE(full, 0);
    descriptor_sink full_sink(full);
    EXPECT_EQ(scratch->send_to(full_sink, text.size(), moved), 0);
    ::close(full);
    EXPECT_EQ(moved, 0u);
    EXPECT_EQ(read_whole(*scratch), text);
}

TEST_F(disk_files_test, a_scratch_file_needs_a_directory_of_temporary_files) {
    scoped_environment temporary("TMPDIR", folder.file("missing"));
    for (temporary_kind kind : {temporary_kind::unnamed_where_possible, temporary_kind::named}) {
        std::unique_ptr<scratch_file> scratch;
        EXPECT_EQ(disk_files(kind).create_scratch(scratch), ENOENT);
        EXPECT_EQ(scratch, nullptr);
    }
}

// What a signal handler removes: the names of pending files, and nothing placed.
TEST_F(disk_files_test, the_cleanup_of_a_signal_removes_named_pending_files_only) {
    disk_files named(temporary_kind::named);
    std::unique_ptr<pending_file> pending;
    ASSERT_EQ(named.create_pending(folder.path().string(), pending), 0);
    std::unique_ptr<pending_file> placed;
    ASSERT_EQ(named.create_pending(folder.path().string(), placed), 0);
    ASSERT_EQ(placed->keep_as(folder.file("kept.c")), 0);
    EXPECT_EQ(folder.names().size(), 2u);
    remove_temporary_files();
    EXPECT_EQ(folder.names(), std::vector<std::string>{"kept.c"});
}

TEST_F(disk_files_test, a_source_opens_without_waiting_for_a_pipe_and_takes_one_lock) {
    std::string pipe = folder.file("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::unique_ptr<source_file> opened;
    ASSERT_EQ(files.open_source(pipe, opened), 0);
    file_status status;
    ASSERT_EQ(opened->status(status), 0);
    EXPECT_EQ(status.kind, file_kind::other);

    std::string name = folder.write("a.c", "x");
    std::unique_ptr<source_file> first;
    std::unique_ptr<source_file> second;
    ASSERT_EQ(files.open_source(name, first), 0);
    ASSERT_EQ(files.open_source(name, second), 0);
    EXPECT_EQ(first->try_lock(), 0);
    EXPECT_EQ(second->try_lock(), EWOULDBLOCK);
    first.reset();
    EXPECT_EQ(second->try_lock(), 0);
}

TEST_F(disk_files_test, the_super_user_may_not_write_a_file_without_write_bits) {
    std::string name = folder.write("a.c", "x");
    EXPECT_TRUE(files.may_write(name));
    ::chmod(name.c_str(), 0444);
    EXPECT_FALSE(files.may_write(name));
    EXPECT_FALSE(files.may_write(folder.file("missing")));
}

}  // namespace
}  // namespace pralo
