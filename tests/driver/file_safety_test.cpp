// What pralofmt does with files that a careless replacement would destroy.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "program_fixture.h"

namespace pralo {
namespace {

using strings = std::vector<std::string>;
using testing::run_pralofmt;

using testing::formatted;
using testing::small_template;
using testing::source;

class file_safety : public ::testing::Test {
  protected:
    temporary_folder folder;
    std::string tpl = folder.write("c.tpl", small_template);

    testing::program_result in_place(const strings& files, bool backup = true) {
        strings args = {"-t", tpl, "--no-header", "-i"};
        if (backup) {
            args.push_back("--backup");
        }
        args.insert(args.end(), files.begin(), files.end());
        return run_pralofmt(args);
    }
};

TEST_F(file_safety, a_source_whose_backup_name_is_itself_is_left_alone) {
    std::string file = folder.write("prog.old", source);
    auto result = in_place({file});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "pralofmt: " + file + ": its backup name " + file +
                              " is the file itself; formatting in place is refused and nothing "
                              "is touched\n");
    EXPECT_EQ(folder.read("prog.old"), source);
    // A backup name that is a second link to the source is the source too.
    folder.write("unit.c", source);
    ASSERT_EQ(::symlink("unit.c", folder.file("unit.old").c_str()), 0);
    EXPECT_EQ(in_place({folder.file("unit.c")}).status, 2);
    EXPECT_EQ(folder.read("unit.c"), source);
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("unit.old")));
}

// A second run, even one started while the first was going on, leaves the backup with the
// original text: either it is refused, or it finds nothing to change.
TEST_F(file_safety, a_second_run_never_puts_formatted_text_in_the_backup) {
    std::string big;
    for (int i = 0; i < 20000; ++i) {
        big += "int f" + std::to_string(i) + "() {\nreturn 1;\n}\n";
    }
    std::string file = folder.write("prog.c", big);
    std::vector<pid_t> runs;
    for (int i = 0; i < 2; ++i) {
        pid_t child = ::fork();
        if (child == 0) {
            std::string program = testing::pralofmt_path();
            ::execl(program.c_str(), program.c_str(), "-t", tpl.c_str(), "-i", "--backup",
                    file.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        runs.push_back(child);
    }
    for (pid_t run : runs) {
        int status = 0;
        ::waitpid(run, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 2) << status;
    }
    EXPECT_EQ(folder.read("prog.old"), big);
    std::string formatted_text = folder.read("prog.c");
    EXPECT_TRUE(formatted_text.starts_with("int f0() {\n    return 1;\n}\n"));
    EXPECT_EQ(formatted_text.size(), big.size() + 4 * 20000);
    EXPECT_EQ(in_place({file}).status, 0);
    EXPECT_EQ(folder.read("prog.old"), big);
    EXPECT_EQ(folder.read("prog.c"), formatted_text);
}

TEST_F(file_safety, a_write_that_the_system_refuses_leaves_the_source_and_nothing_else) {
    std::string file = folder.write("prog.c", std::string(200000, ';'));
    // The file size limit makes the new text's write fail half way, on a real file system.
    auto result = testing::run_program(
        "/bin/sh", {"-c", "ulimit -f 64; trap '' XFSZ; exec \"$0\" -t \"$1\" -i --backup \"$2\"",
                    testing::pralofmt_path(), tpl, file});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "pralofmt: " + file +
                              ": cannot write the output: File too large; the file is unchanged\n");
    EXPECT_EQ(folder.read("prog.c"), std::string(200000, ';'));
    EXPECT_EQ(folder.names(), (strings{"c.tpl", "prog.c"}));
}

TEST_F(file_safety, files_that_would_share_a_backup_or_come_twice_are_refused) {
    std::string c_file = folder.write("foo.c", source);
    std::string h_file = folder.write("foo.h", source);
    auto result = in_place({c_file, h_file, c_file});
    EXPECT_EQ(result.status, 2);
    std::string backup = std::filesystem::canonical(folder.path()).string() + "/foo.old";
    EXPECT_EQ(result.err, "pralofmt: " + h_file + ": its backup name " + backup + " is taken by " +
                              c_file + " in this run; it is left as it is\npralofmt: " + c_file +
                              ": the same file as " + c_file +
                              ", given before; it is formatted once\n");
    EXPECT_EQ(folder.read("foo.c"), formatted);
    EXPECT_EQ(folder.read("foo.old"), source);
    EXPECT_EQ(folder.read("foo.h"), source);
    // Without backups only the repetition matters, on several threads too.
    folder.write("foo.c", source);
    result = run_pralofmt({"-t", tpl, "--no-header", "-i", "-j", "2", c_file, h_file, c_file});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(folder.read("foo.c"), formatted);
    EXPECT_EQ(folder.read("foo.h"), formatted);
}

TEST_F(file_safety, in_place_refuses_what_it_cannot_replace_safely) {
    struct example {
        const char* why;
        std::string name;
        const char* message;
    };
    std::string pipe = folder.file("pipe.c");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::string read_only = folder.write("ro.c", source);
    ::chmod(read_only.c_str(), 0444);
    std::string linked = folder.write("one.c", source);
    ASSERT_EQ(::link(linked.c_str(), folder.file("two.c").c_str()), 0);
    for (const example& e : std::vector<example>{
             {"a pipe", pipe, "not a regular file; only regular files are replaced"},
             {"no write bit", read_only, "the file is read-only"},
             {"other hard links", linked, "the file has 2 hard links"},
         }) {
        strings before = folder.names();
        auto result = in_place({e.name}, false);
        EXPECT_EQ(result.status, 2) << e.why;
        EXPECT_NE(result.err.find(e.message), std::string::npos) << e.why << ": " << result.err;
        EXPECT_EQ(folder.names(), before) << e.why;
    }
    EXPECT_EQ(folder.read("ro.c"), source);
    EXPECT_EQ(folder.read("two.c"), source);
}

TEST_F(file_safety, a_named_pipe_is_read_once_a_writer_comes_not_taken_for_empty) {
    std::string pipe = folder.file("late.c");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // The writer comes after the program has, most likely, opened the pipe and begun to read.
    // Its open does not wait: until the program has the pipe open there is no reader and the
    // open fails, so it tries again until the program has gone.
    std::atomic<bool> program_gone = false;
    bool wrote = false;
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        int end = -1;
        while (end < 0 && !program_gone) {
            end = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
            if (end < 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        if (end >= 0) {
            std::string_view text(source);
            wrote = ::write(end, text.data(), text.size()) == static_cast<ssize_t>(text.size());
            ::close(end);
        }
    });
    auto result = run_pralofmt({"-t", tpl, "--no-header", pipe});
    program_gone = true;
    writer.join();
    EXPECT_TRUE(wrote);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, formatted);
}

TEST_F(file_safety, an_output_that_is_no_regular_file_is_written_into_never_replaced) {
    std::string file = folder.write("f.c", source);
    std::string pipe = folder.file("out.pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // The reading end is open first, so that the program can open the pipe without waiting; the
    // little it writes waits in the pipe.
    int reading = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reading, 0);
    auto result = run_pralofmt({"-t", tpl, "--no-header", "-o", pipe, file});
    char buffer[4096];
    ssize_t count = ::read(reading, buffer, sizeof buffer);
    ::close(reading);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(std::max<ssize_t>(count, 0))),
              formatted);
    struct stat status {};
    ASSERT_EQ(::lstat(pipe.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));

    // A link that leads nowhere yet: the file is made where it leads.
    ASSERT_EQ(::symlink("made.c", folder.file("dangling.c").c_str()), 0);
    result = run_pralofmt({"-t", tpl, "--no-header", "-o", folder.file("dangling.c"), file});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("dangling.c")));
    EXPECT_EQ(folder.read("made.c"), formatted);

    if (!folder.make_full_device("full")) {
        GTEST_SKIP() << "cannot make a device node here";
    }
    result = run_pralofmt({"-t", tpl, "-o", folder.file("full"), file});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err,
              "pralofmt: " + file + ": cannot write the output: No space left on device\n");
    ASSERT_EQ(::lstat(folder.file("full").c_str(), &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
}

TEST_F(file_safety, a_full_standard_output_gives_the_system_reason) {
    if (!folder.make_full_device("full")) {
        GTEST_SKIP() << "cannot make a device node here";
    }
    std::string file = folder.write("f.c", source);
    auto result =
        testing::run_program("/bin/sh", {"-c", "\"$0\" -t \"$1\" \"$2\" > \"$3\"",
                                         testing::pralofmt_path(), tpl, file, folder.file("full")});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err,
              "pralofmt: " + file + ": cannot write the output: No space left on device\n");
}

TEST_F(file_safety, the_owner_and_a_kept_set_user_id_bit_stay_when_the_super_user_formats) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only the super-user can give a file to another owner";
    }
    std::string file = folder.write("tool.c", source);
    ASSERT_EQ(::chown(file.c_str(), 1234, 5678), 0);
    ASSERT_EQ(::chmod(file.c_str(), 04755), 0);
    auto result = in_place({file});
    EXPECT_EQ(result.status, 0) << result.err;
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 1234u);
    EXPECT_EQ(status.st_gid, 5678u);
    EXPECT_EQ(status.st_mode & 07777, 04755u);
    EXPECT_EQ(folder.read("tool.c"), formatted);
}

// Whatever moment a signal comes at, the source holds the old or the new text whole, the
// backup the old one, and no temporary file is left.
TEST_F(file_safety, a_signal_during_a_run_leaves_no_file_behind) {
    std::string big;
    for (int i = 0; i < 300000; ++i) {
        big += "int f" + std::to_string(i) + "() {\nreturn 1;\n}\n";
    }
    for (int signal_number : {SIGTERM, SIGINT, SIGKILL}) {
        temporary_folder scratch;
        std::string file = scratch.write("big.c", big);
        std::string template_file = scratch.write("c.tpl", small_template);
        pid_t child = ::fork();
        if (child == 0) {
            std::string program = testing::pralofmt_path();
            ::execl(program.c_str(), program.c_str(), "-t", template_file.c_str(), "--no-header",
                    "-i", "--backup", file.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        ::kill(child, signal_number);
        int status = 0;
        ::waitpid(child, &status, 0);
        std::string now = scratch.read("big.c");
        EXPECT_TRUE(now == big || now.starts_with("int f0() {\n    return 1;\n}\n"))
            << "signal " << signal_number;
        strings names = scratch.names();
        EXPECT_TRUE(names == (strings{"big.c", "c.tpl"}) ||
                    names == (strings{"big.c", "big.old", "c.tpl"}))
            << "signal " << signal_number << ": " << ::testing::PrintToString(names);
        if (names.size() == 3) {
            EXPECT_EQ(scratch.read("big.old"), big);
        }
    }
}

TEST_F(file_safety, a_file_that_is_no_template_is_refused) {
    std::string file = folder.write("f.c", "    int a;\n");
    std::string empty = folder.write("empty.tpl", "");
    for (const std::string& not_a_template : {empty, file}) {
        auto result = run_pralofmt({"-t", not_a_template, "--no-header", "-i", file});
        EXPECT_EQ(result.status, 3) << not_a_template;
        EXPECT_EQ(result.err, not_a_template +
                                  ": Not a template: no section header (DELIMITERS:, COMMENTS:, "
                                  "BLOCKS:, KEYWORDS:, GENERAL:)\n");
    }
    EXPECT_EQ(folder.read("f.c"), "    int a;\n");
    auto result = run_pralofmt({"-t", folder.path().string(), "x.c"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err,
              "pralofmt: cannot open template " + folder.path().string() + ": Is a directory\n");
}

TEST_F(file_safety, a_name_holding_the_close_token_cannot_end_the_header_comment) {
    std::filesystem::create_directory(folder.file("a*"));
    std::string file = folder.write("a*/b.c", source);
    auto result = run_pralofmt({"-t", tpl, "--header", file});
    EXPECT_EQ(result.status, 0) << result.err;
    std::string name_line = "Filename ............. : " + folder.path().string() + "/a?/b.c\n";
    EXPECT_NE(result.out.find(name_line), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("*/"), result.out.find("\n*/\n") + 1);
}

}  // namespace
}  // namespace pralo
