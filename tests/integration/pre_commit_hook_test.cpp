// The git pre-commit hook that docs/editors.md shows, run by git itself in a scratch repository.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include "driver/program_fixture.h"
#include "support/temporary_folder.h"

namespace pralo {
namespace {

using testing::program_result;
using testing::run_program;

// The code block of docs/editors.md that begins with "#!/bin/sh".
std::string documented_hook() {
    std::ifstream file(std::string(PRALO_SOURCE_DIR) + "/docs/editors.md");
    std::stringstream text;
    text << file.rdbuf();
    std::string doc = text.str();
    std::size_t start = doc.find("```sh\n#!/bin/sh\n");
    if (start == std::string::npos) {
        return "";
    }
    start += 6;
    return doc.substr(start, doc.find("```", start) - start);
}

const char* const c_template =
    "DELIMITERS:\n; { }\n\nCOMMENTS:\n/* */\n\nBLOCKS:\n{ 2 } 1\n\nKEYWORDS:\n{\n}\n";
const char* const formatted = "int main(void) {\n  return 0;\n}\n";
const char* const unformatted = "int main(void) {\nreturn 0;\n}\n";

class pre_commit_hook : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string hook = documented_hook();
        ASSERT_FALSE(hook.empty()) << "docs/editors.md shows no hook";
        std::filesystem::create_directories(folder.file("bin"));
        // The pralofmt on the hook's PATH is the built one, with a template of the test.
        std::string wrapper =
            folder.write("bin/pralofmt", "#!/bin/sh\nexec '" + testing::pralofmt_path() + "' -t '" +
                                             folder.write("c.tpl", c_template) + "' \"$@\"\n");
        ::chmod(wrapper.c_str(), 0755);
        ASSERT_EQ(git("init -q . && git config user.email t@example.org && "
                      "git config user.name t")
                      .status,
                  0);
        std::string installed = folder.write("repo/.git/hooks/pre-commit", hook);
        ::chmod(installed.c_str(), 0755);
    }

    program_result git(const std::string& command) const {
        std::filesystem::create_directories(folder.file("repo"));
        return run_program("/bin/sh", {"-c",
                                       "cd \"$0/repo\" && HOME=\"$0\" GIT_CONFIG_NOSYSTEM=1 "
                                       "PATH=\"$0/bin:$PATH\" git " +
                                           command,
                                       folder.path().string()});
    }
    void write(const std::string& name, const std::string& content) const {
        folder.write("repo/" + name, content);
    }

    temporary_folder folder;
};

TEST_F(pre_commit_hook, refuses_an_unformatted_file_and_takes_it_formatted_blanks_in_names) {
    write("clean file.c", formatted);
    write("needs work.c", unformatted);
    write("-leading dash.h", formatted);
    write("notes.txt", unformatted);
    ASSERT_EQ(git("add -- .").status, 0);
    program_result refused = git("commit -q -m first");
    EXPECT_NE(refused.status, 0);
    // git gives a hook's output to standard error.
    EXPECT_NE(refused.err.find("needs work.c\n"), std::string::npos) << refused.err;
    EXPECT_EQ(refused.err.find("clean file.c"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("pre-commit: format the files above"), std::string::npos)
        << refused.err;
    EXPECT_NE(git("rev-parse -q --verify HEAD").status, 0) << "nothing is committed";

    write("needs work.c", formatted);
    ASSERT_EQ(git("add -- 'needs work.c'").status, 0);
    program_result taken = git("commit -q -m first");
    EXPECT_EQ(taken.status, 0) << taken.out << taken.err;
    EXPECT_EQ(git("ls-files").out, "-leading dash.h\nclean file.c\nneeds work.c\nnotes.txt\n");
}

TEST_F(pre_commit_hook, takes_a_commit_without_c_files) {
    write("notes.txt", unformatted);
    ASSERT_EQ(git("add notes.txt").status, 0);
    program_result taken = git("commit -q -m notes");
    EXPECT_EQ(taken.status, 0) << taken.out << taken.err;
}

}  // namespace
}  // namespace pralo
