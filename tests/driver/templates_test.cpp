// The shipped templates run over their examples: golden output, stability, and
// for the compiled languages the proof that formatting leaves the program alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "program_fixture.h"

namespace pralo {
namespace {

namespace fs = std::filesystem;
using testing::mask_times;
using testing::program_result;
using testing::run_pralofmt;
using testing::run_program;

const std::string source_dir = PRALO_SOURCE_DIR;

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string first_line(const fs::path& path) {
    std::string text = read_text(path);
    return text.substr(0, text.find('\n'));
}

// One folder of tests/golden: which template formats which example, and the
// expected output with the header's times masked and the paths relative.
struct golden_case {
    std::string name;
    std::string template_name;
    std::string source_name;
    fs::path folder() const { return fs::path(source_dir) / "tests" / "golden" / name; }
    std::string template_path() const { return source_dir + "/" + template_name; }
    std::string source_path() const { return source_dir + "/" + source_name; }
};

std::vector<golden_case> golden_cases() {
    std::vector<golden_case> cases;
    for (const auto& entry : fs::directory_iterator(fs::path(source_dir) / "tests" / "golden")) {
        if (!entry.is_directory())
            continue;
        cases.push_back({entry.path().filename().string(), first_line(entry.path() / "template"),
                         first_line(entry.path() / "source")});
    }
    std::sort(cases.begin(), cases.end(),
              [](const golden_case& a, const golden_case& b) { return a.name < b.name; });
    return cases;
}

std::string without_source_dir(std::string text) {
    const std::string prefix = source_dir + "/";
    for (std::size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at)) {
        text.erase(at, prefix.size());
    }
    return text;
}

// The full path of a program on PATH, or empty when it is not installed.
std::string find_program(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        fs::path candidate = fs::path(folder.empty() ? "." : folder) / name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    return "";
}

std::string formatted_without_header(const std::string& tpl, const std::string& file) {
    program_result result = run_pralofmt({"-t", tpl, "--no-header", file});
    EXPECT_EQ(result.status, 0) << result.err;
    return result.out;
}

class shipped_template : public ::testing::TestWithParam<golden_case> {};

TEST_P(shipped_template, formats_its_example_as_the_golden_file) {
    const golden_case& c = GetParam();
    program_result result = run_pralofmt({"-t", c.template_path(), "--classic", c.source_path()});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(without_source_dir(mask_times(result.out)), read_text(c.folder() / "expected"));
}

TEST_P(shipped_template, changes_the_example_and_then_leaves_its_output_alone) {
    const golden_case& c = GetParam();
    temporary_folder folder;
    std::string once = formatted_without_header(c.template_path(), c.source_path());
    EXPECT_NE(once, read_text(c.source_path())) << "the example needs no formatting";
    std::string again = formatted_without_header(c.template_path(), folder.write("once", once));
    EXPECT_EQ(again, once);
}

INSTANTIATE_TEST_SUITE_P(golden, shipped_template, ::testing::ValuesIn(golden_cases()),
                         [](const ::testing::TestParamInfo<golden_case>& info) {
                             return info.param.name;
                         });

TEST(shipped_templates, each_has_a_golden_case) {
    std::set<std::string> covered;
    for (const golden_case& c : golden_cases()) covered.insert(c.template_name);
    for (const auto& entry : fs::directory_iterator(fs::path(source_dir) / "templates")) {
        std::string name = "templates/" + entry.path().filename().string();
        EXPECT_TRUE(covered.count(name)) << name << " has no folder in tests/golden";
    }
}

// The example and its formatted text, each in a folder of its own under the
// same file name, so that compilers see the same names.
struct before_and_after {
    temporary_folder folder;
    std::string before;
    std::string after;

    before_and_after(const std::string& tpl, const std::string& example) {
        std::string name = fs::path(example).filename().string();
        fs::create_directory(folder.file("before"));
        fs::create_directory(folder.file("after"));
        before = folder.write("before/" + name, read_text(example));
        after = folder.write("after/" + name, formatted_without_header(tpl, example));
    }
};

// Section contents and relocations of an object file, without its own path.
std::string object_code(const std::string& objdump, const std::string& object) {
    program_result result = run_program(objdump, {"-s", "-r", object});
    EXPECT_EQ(result.status, 0) << result.err;
    std::string dump = result.out;
    for (std::size_t at = dump.find(object); at != std::string::npos; at = dump.find(object, at)) {
        dump.erase(at, object.size());
    }
    return dump;
}

std::string with_extension(const std::string& path, const std::string& extension) {
    return fs::path(path).replace_extension(extension).string();
}

class compiled_c_example : public ::testing::TestWithParam<std::string> {};

TEST_P(compiled_c_example, object_code_is_the_same_after_formatting) {
    std::string gcc = find_program("gcc"), objdump = find_program("objdump");
    if (gcc.empty() || objdump.empty())
        GTEST_SKIP() << "gcc or objdump is not installed";
    before_and_after files(source_dir + "/templates/c.tpl", source_dir + "/examples/" + GetParam());
    std::vector<std::string> objects;
    for (const std::string& source : {files.before, files.after}) {
        objects.push_back(with_extension(source, ".o"));
        program_result result = run_program(gcc, {"-c", "-O2", "-o", objects.back(), source});
        ASSERT_EQ(result.status, 0) << result.err;
    }
    std::string before = object_code(objdump, objects[0]);
    EXPECT_NE(before.find("Contents of section .text"), std::string::npos);
    EXPECT_EQ(object_code(objdump, objects[1]), before);
}

// The second example holds braces, quotes and comment tokens in its strings and comments,
// a TAB and a control byte in strings, and preprocessor lines with continuations; the
// third, flattened, gets back bodies without braces, wrapped lines and comment middles.
INSTANTIATE_TEST_SUITE_P(examples, compiled_c_example,
                         ::testing::Values("queue.c", "lexical.c", "reindent.c"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param.substr(0, info.param.find('.'));
                         });

class compiled_pascal_example : public ::testing::TestWithParam<std::string> {};

TEST_P(compiled_pascal_example, object_code_is_the_same_after_formatting) {
    std::string fpc = find_program("fpc"), objdump = find_program("objdump");
    if (fpc.empty() || objdump.empty())
        GTEST_SKIP() << "fpc or objdump is not installed";
    before_and_after files(source_dir + "/templates/pascal.tpl",
                           source_dir + "/examples/" + GetParam());
    std::vector<std::string> objects;
    for (const std::string& source : {files.before, files.after}) {
        std::string folder = fs::path(source).parent_path().string();
        program_result result = run_program(fpc, {"-Cn", "-FE" + folder, source});
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        objects.push_back(with_extension(source, ".o"));
    }
    std::string before = object_code(objdump, objects[0]);
    EXPECT_NE(before.find("Contents of section .text"), std::string::npos);
    EXPECT_EQ(object_code(objdump, objects[1]), before);
}

INSTANTIATE_TEST_SUITE_P(examples, compiled_pascal_example,
                         ::testing::Values("ledger.pas", "lexical.pas", "reindent.pas"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param.substr(0, info.param.find('.'));
                         });

TEST(compiled_example, sql_script_gives_the_same_results_after_formatting) {
    std::string sqlite = find_program("sqlite3");
    if (sqlite.empty())
        GTEST_SKIP() << "sqlite3 is not installed";
    before_and_after files(source_dir + "/templates/sql.tpl", source_dir + "/examples/journal.sql");
    program_result before = run_program(sqlite, {"-bail", ":memory:"}, read_text(files.before));
    program_result after = run_program(sqlite, {"-bail", ":memory:"}, read_text(files.after));
    ASSERT_EQ(before.status, 0) << before.err;
    EXPECT_NE(before.out, "");
    EXPECT_EQ(after.status, 0) << after.err;
    EXPECT_EQ(after.out, before.out);
}

TEST(compiled_example, sql_strings_and_comments_give_the_same_results_after_formatting) {
    std::string sqlite = find_program("sqlite3");
    if (sqlite.empty())
        GTEST_SKIP() << "sqlite3 is not installed";
    before_and_after files(source_dir + "/templates/sql.tpl", source_dir + "/examples/lexical.sql");
    program_result before = run_program(sqlite, {"-bail", ":memory:"}, read_text(files.before));
    program_result after = run_program(sqlite, {"-bail", ":memory:"}, read_text(files.after));
    ASSERT_EQ(before.status, 0) << before.err;
    EXPECT_NE(before.out.find("1|36|it's )"), std::string::npos) << before.out;
    EXPECT_EQ(after.status, 0) << after.err;
    EXPECT_EQ(after.out, before.out);
}

// Runs a script before and after formatting with the same interpreter, from its folder.
void expect_same_run(const std::string& interpreter, const std::string& tpl,
                     const std::string& example) {
    before_and_after files(source_dir + "/templates/" + tpl, source_dir + "/examples/" + example);
    program_result before = run_program(interpreter, {files.before});
    program_result after = run_program(interpreter, {files.after});
    ASSERT_EQ(before.status, 0) << before.err;
    EXPECT_NE(before.out, "");
    EXPECT_EQ(after.status, 0) << after.err;
    EXPECT_EQ(after.out, before.out);
    EXPECT_EQ(after.err, before.err);
}

TEST(script_example, shell_script_parses_and_prints_the_same_after_formatting) {
    for (const char* shell : {"sh", "bash"}) {
        std::string path = find_program(shell);
        if (path.empty())
            continue;
        before_and_after files(source_dir + "/templates/sh.tpl",
                               source_dir + "/examples/script.sh");
        program_result parsed = run_program(path, {"-n", files.after});
        EXPECT_EQ(parsed.status, 0) << shell << ": " << parsed.err;
        expect_same_run(path, "sh.tpl", "script.sh");
        expect_same_run(path, "sh.tpl", "reindent.sh");
    }
}

TEST(script_example, lua_script_prints_the_same_after_formatting) {
    std::string lua = find_program("lua5.4");
    if (lua.empty())
        GTEST_SKIP() << "lua5.4 is not installed";
    expect_same_run(lua, "lua.tpl", "script.lua");
}

}  // namespace
}  // namespace pralo
