// pralofmt --lint and the form of template errors.
#include <gtest/gtest.h>

#include <filesystem>

#include "program_fixture.h"

namespace pralo {
namespace {

using testing::run_pralofmt;

const char* const sound_start = "DELIMITERS:\n; ( ) { }\n\nCOMMENTS:\n/* */\n\n";

TEST(pralofmt_lint, warns_of_each_likely_mistake_with_its_line) {
    struct example {
        const char* what;
        std::string body;  // after sound_start, so its first line is line 7
        std::string warnings;
    };
    for (const example& e : std::vector<example>{
             {"nothing", "BLOCKS:\n{ 2 } 1\n\nKEYWORDS:\n{\n}\n", ""},
             {"a look-alike header outside a section", "Keywords:\n{\n\nGENERAL :\n",
              ":7: 'Keywords:' looks like a section header but is not one: headers are written "
              "DELIMITERS:, COMMENTS:, BLOCKS:, KEYWORDS: and GENERAL:\n"
              ":10: 'GENERAL :' looks like a section header but is not one: headers are written "
              "DELIMITERS:, COMMENTS:, BLOCKS:, KEYWORDS: and GENERAL:\n"},
             {"a look-alike header in a section", "KEYWORDS:\n{\nKeyword:\n",
              ":9: 'Keyword:' looks like a section header but is not one: it is read as a line "
              "of KEYWORDS\n"},
             {"a section that runs into the next", "KEYWORDS:\nbegin\nGENERAL:\n",
              ":9: the KEYWORDS section runs into GENERAL: without an empty line before it, "
              "this line is read as part of KEYWORDS\n"},
             {"a section with no body before the next", "KEYWORDS:\n\nGENERAL:\n",
              ":9: the KEYWORDS section runs into GENERAL: without an empty line before it, "
              "this line is read as part of KEYWORDS\n"},
             {"a keyword that is a quote", "KEYWORDS:\n'\n",
              ":8: keyword ''' can never be a token: it opens a quoted string\n"},
             // Cut before the comma was a delimiter; the later table cuts it in two.
             {"a keyword cut by later delimiters", "KEYWORDS:\nend,\n\nDELIMITERS:\n; ( ) { } ,\n",
              ":8: keyword 'end,' can never be a token: the delimiters cut it into 'end' ','\n"},
             {"a keyword listed twice", "KEYWORDS:\nthen CA\nelse\nthen CR\n",
              ":10: keyword 'then' is listed twice (first on line 8): only the first entry is "
              "used\n"},
             {"a block token that is a keyword in another case",
              "BLOCKS:\n{ 2 } 1 BEGIN 2\n\nKEYWORDS:\n{\n}\n"
              "begin\n",
              ""},
             {"a block token that is no keyword", "BLOCKS:\n{ 2 } 1 begin 2\n\nKEYWORDS:\n{\n",
              ":8: block token '}' is no keyword, so it does nothing: list it under KEYWORDS\n"
              ":8: block token 'begin' is no keyword, so it does nothing: list it under "
              "KEYWORDS\n"},
         }) {
        temporary_folder folder;
        std::string tpl = folder.write("t.tpl", sound_start + e.body);
        std::string expected;
        for (std::size_t at = 0; at < e.warnings.size();) {
            std::size_t end = e.warnings.find('\n', at) + 1;
            expected += tpl + e.warnings.substr(at, end - at);
            at = end;
        }
        for (const char* flag : {"--lint", "--check-template"}) {
            auto result = run_pralofmt({flag, "-t", tpl});
            EXPECT_EQ(result.status, expected.empty() ? 0 : 1) << e.what;
            EXPECT_EQ(result.out, expected) << e.what;
            EXPECT_EQ(result.err, "") << e.what;
        }
    }
}

TEST(pralofmt_lint, counts_the_warnings_of_the_template_reader) {
    temporary_folder folder;
    std::string tpl = folder.write("t.tpl", sound_start + std::string("GENERAL:\nAI 0\n"));
    auto result = run_pralofmt({"--lint", "-t", tpl});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "pralofmt: " + tpl + ": Auto-Indent being set to: 0\n");
}

TEST(pralofmt_lint, finds_nothing_in_the_shipped_templates) {
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(PRALO_SOURCE_DIR) + "/templates")) {
        auto result = run_pralofmt({"--lint", "-t", entry.path().string()});
        EXPECT_EQ(result.status, 0) << entry.path();
        EXPECT_EQ(result.out, "");
    }
    // A shipped template may be named instead of given by its path.
    EXPECT_EQ(run_pralofmt({"--lint", "-t", "c"}).status, 0);
}

TEST(pralofmt_template_errors, name_the_template_and_line_as_compilers_do) {
    struct example {
        std::string body;
        std::string err;  // each line after the template's name
    };
    for (const example& e : std::vector<example>{
             {"BLOCKS:\n{ 2 }\n", ":8: Even number of block tokens required\n"},
             {"BLOCKS:\n{ 4 } 1\n", ":8: Invalid block indent index on line number: 8\n"},
             {"KEYWORDS:\n\xe4x\n", ":8: Invalid keyword on line: 8\n"},
             {"KEYWORDS:\nbegin xy\n",
              ":8: Invalid argument field: XY\n:8: Template file line number: 8\n"},
             {"GENERAL:\nAL =\n", ":8: Invalid number of align arguments on line: 8\n"},
             {"BLOCKS:\n", ": Block tokens not found\n"},
         }) {
        temporary_folder folder;
        std::string tpl = folder.write("t.tpl", sound_start + e.body);
        std::string expected;
        for (std::size_t at = 0; at < e.err.size();) {
            std::size_t end = e.err.find('\n', at) + 1;
            expected += tpl + e.err.substr(at, end - at);
            at = end;
        }
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"-t", tpl, "-"}, {"--lint", "-t", tpl}}) {
            // More input than a pipe holds: the program stops before it reads any of it.
            auto result = run_pralofmt(args, std::string(1 << 20, 'x'));
            EXPECT_EQ(result.status, 3) << e.body;
            EXPECT_EQ(result.err, expected) << e.body;
            EXPECT_EQ(result.out, "");
        }
    }
}

}  // namespace
}  // namespace pralo
