#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace pralo {
namespace {

using testing::expect_formats;

std::string align_template(const std::string& align_line) {
    return "DELIMITERS:\n; \"\n\nCOMMENTS:\n/* */\n\nGENERAL:\n" + align_line + "\n";
}

struct align_case {
    const char* name;
    std::string align_line;
    std::vector<std::string> input;
    std::vector<std::string> expected;
    std::int16_t start_indent = 0;
};

TEST(align_token, lines_up_a_token_with_the_line_before) {
    for (const align_case& c : std::vector<align_case>{
             {"held line moves", "AL = 10", {"a = 1;", "bbb = 2;"}, {"a   = 1;", "bbb = 2;"}},
             {"work line moves", "AL = 10", {"bbbb = 1;", "a = 2;"}, {"bbbb = 1;", "a    = 2;"}},
             {"out of range", "AL = 1", {"a = 1;", "bbbb = 2;"}, {"a = 1;", "bbbb = 2;"}},
             {"first partner within range",
              "AL = 1",
              {"a = b = c", "xxxx = 1"},
              {"a = b = c", "xxxx  = 1"}},
             {"a negative range sets no limit",
              "AL = -1",
              {"a = 1;", "bbbbbbbbbbbbbbbb = 2;"},
              {"a                = 1;", "bbbbbbbbbbbbbbbb = 2;"}},
             {"three lines",
              "AL = 10",
              {"a = 1;", "bbb = 2;", "cc = 3;"},
              {"a   = 1;", "bbb = 2;", "cc  = 3;"}},
             {"a written line stays",
              "AL = 10",
              {"a = 1;", "bbb = 2;", "ccccc = 3;"},
              {"a   = 1;", "bbb   = 2;", "ccccc = 3;"}},
             {"columns count the indentation",
              "AL = 10",
              {"aaa = 1;", "b = 2;"},
              {"  aaa = 1;", "  b   = 2;"},
              2},
             {"quoted in the held line",
              "AL = 10",
              {"\"xxxxxx =\" y = 1", "zz = 2"},
              {"\"xxxxxx =\" y = 1", "zz           = 2"}},
             {"quoted in the work line", "AL = 10", {"a = 1", "\" = \" b"}, {"a = 1", "\" = \" b"}},
             {"in a comment of the held line",
              "AL = 10",
              {"x /* = */ y = 1", "a = 2"},
              {"x /* = */ y = 1", "a           = 2"}},
             {"in a comment of the work line",
              "AL = 10",
              {"xxx = 1", "a /* = */ b"},
              {"xxx = 1", "a /* = */ b"}},
             {"only the first occurrence",
              "AL = 10",
              {"xxxxx = 1", "a = b = c"},
              {"xxxxx = 1", "a     = b = c"}},
             {"contained in an earlier token",
              "AL := 10 = 10",
              {"yyyyyyy = 1", "x := a = b"},
              {"yyyyyyy = 1", "x := a = b"}},
             {"contained, with a partner",
              "AL := 10 = 10",
              {"xx := 1 = 2", "x := a = b"},
              {"xx := 1 = 2", "x  := a = b"}},
             // "=" lies inside "==" and "<=", though the held line has a partner for it.
             {"contained, listed later",
              "AL = 10 == 10",
              {"aaaa = 1", "b == c = d"},
              {"aaaa = 1", "b == c = d"}},
             {"contained at the end",
              "AL <= 10 = 10",
              {"aaaa = 1", "b <= c = d"},
              {"aaaa = 1", "b <= c = d"}},
             {"other tokens are not contained",
              "AL : 10 = 10",
              {"aa : b = c", "a : bbb = c"},
              {"aa : b   = c", "a  : bbb = c"}},
             {"the first of two equal entries sets the range",
              "AL = 1 = 10",
              {"a = 1", "aaaa = 2"},
              {"a = 1", "aaaa = 2"}},
             {"the work line moves, then the held line",
              "AL = 10 : 10",
              {"aa = b : c", "a = bb : c"},
              {"aa = b  : c", "a  = bb : c"}},
             {"both lines move twice",
              "AL = 10 : 10 ? 10",
              {"a = bbb : c ? d", "aaa = b : cc ? d"},
              {"a   = bbb : c  ? d", "aaa = b   : cc ? d"}},
             // Moved by the "=", the held ":" comes within range of the work line's.
             {"a partner within range once the held line moved",
              "AL = 10 : 1",
              {"a = b  : c", "aaaa = b : c"},
              {"a    = b  : c", "aaaa = b  : c"}},
         }) {
        SCOPED_TRACE(c.name);
        run_settings settings;
        settings.start_indent = c.start_indent;
        expect_formats(align_template(c.align_line), c.input, c.expected, settings);
    }
}

// With regions the held line's mask is read: literals and comments hold no partner.
TEST(align_token, reads_the_code_of_the_held_line_with_regions) {
    const std::string regions =
        "DELIMITERS:\n;\n\nREGIONS:\nSTRING \" \"\nBLOCK /* */\n\nGENERAL:\nAL = 10 : 10\n";
    for (const align_case& c : std::vector<align_case>{
             {"work line moves twice",
              "",
              {"x = \"a = b\" : c /* = */", "xxx = \"q\" : c"},
              {"x   = \"a = b\" : c /* = */", "xxx = \"q\"     : c"}},
             {"held line moves twice",
              "",
              {"x /* = : */ = b : c", "xxxxxxxxxxxx = \"=:\" : c"},
              {"x /* = : */  = b    : c", "xxxxxxxxxxxx = \"=:\" : c"}},
         }) {
        SCOPED_TRACE(c.name);
        expect_formats(regions, c.input, c.expected);
    }
}

}  // namespace
}  // namespace pralo
