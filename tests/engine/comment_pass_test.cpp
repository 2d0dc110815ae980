#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace pralo {
namespace {

using testing::expect_formats;
using testing::rules_from;

const std::string c_comments = "DELIMITERS:\n; \"\n\nCOMMENTS:\n/* */\n\nKEYWORDS:\nif CR\n\n";

struct comment_case {
    const char* name;
    std::string general;
    std::vector<std::string> input;
    std::vector<std::string> expected;
};

TEST(comment_pass, closes_continues_and_converts_comments) {
    for (const comment_case& c : std::vector<comment_case>{
             {"continued over three lines",
              "",
              {"x = 1; /* start", "more text", "end */ y = 2;"},
              {"x = 1; /* start */", "/* more text */", "/* end */ y = 2;"}},
             {"no keyword acts while the comment is open",
              "",
              {"a if b /* c", "if d"},
              {"a if b /* c */", "/* if d */"}},
             {"an empty line inside", "", {"/* a", "", "b */"}, {"/* a */", "/*  */", "/* b */"}},
             {"a leading comment stops the keywords", "", {"/* note */ if x"}, {"/* note */ if x"}},
             {"upper case to the end of the line",
              "CO uc",
              {"x = 1; /* Note */", "/* a */ b"},
              {"x = 1; /* NOTE */", "/* A */ B"}},
             {"a continued line keeps its case",
              "CO uc",
              {"/* Start", "more"},
              {"/* START */", "/* more */"}},
             {"lower case", "CO lc", {"X = 1; /* NOTE */"}, {"X = 1; /* note */"}},
             {"an open token inside a quoted string",
              "",
              {"s = \"/*\" x", "y"},
              {"s = \"/*\" x */", "/* y */"}},
             {"a plus in formatted mode changes nothing", "", {"/*+ */", "   y"}, {"/*+ */", "y"}},
             {"a minus switches off from the next line",
              "",
              {"   x; /*- */", "   raw  "},
              {"x; /*- */", "   raw  "}},
         }) {
        SCOPED_TRACE(c.name);
        std::string general = c.general.empty() ? "" : "GENERAL:\n" + c.general + "\n";
        expect_formats(c_comments + general, c.input, c.expected);
    }
}

TEST(comment_pass, takes_the_first_pair_of_the_list_that_occurs) {
    expect_formats("DELIMITERS:\n;\n\nCOMMENTS:\n/* */ { }\n\nGENERAL:\nCO uc\n",
                   {"x := 1; { a } /* b */"}, {"x := 1; { a } /* B */"});
}

struct placement_case {
    std::int16_t column;
    std::string line;
    std::string placed;
};

TEST(place_comment, moves_the_comment_to_end_at_the_column) {
    format_rules rules = rules_from("DELIMITERS:\n;\n\nCOMMENTS:\n/* */ { }\n");
    for (const placement_case& c : std::vector<placement_case>{
             {20, "x = 1; /* k */", "x = 1;       /* k */"},
             {16, "x = 1;       /* k */", "x = 1;   /* k */"},
             {12, "x = 1;       /* k */", "x = 1;  /* k */"},
             {12, "x = 1; /* k */", "x = 1; /* k */"},
             {12, "x = 1;/* k */", "x = 1;/* k */"},
             {20, "  /* head */", "          /* head */"},
             {8, "  /* head */", "  /* head */"},
             {20, " ", " "},
             {20, "x", "x"},
             {20, "x = 1;", "x = 1;"},
             {30, "x := 1; { a } /* b */", "x := 1; { a }          /* b */"},
         }) {
        rules.comment_column = c.column;
        std::string line = c.line;
        place_comment(line, rules);
        EXPECT_EQ(line, c.placed) << c.column << " «" << c.line << "»";
    }
}

}  // namespace
}  // namespace pralo
