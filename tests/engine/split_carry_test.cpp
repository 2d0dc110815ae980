// Lines that keywords split many times: each piece is carried as a place in the one copy of
// the line, and must come out as if it had been cut off and read on its own.
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace pralo {
namespace {

using testing::expect_formats;

// Literals, two block comments (one with a middle token), a line comment that opens only
// after a word break, and an escape byte outside literals.
const std::string split_regions =
    "DELIMITERS:\n; ( ) \" %\n\nCOMMENTS:\n/* */\n\n"
    "KEYWORDS:\nelse CA\nthen CA\nbegin CR\nend CB\nq\\ CA\n\n"
    "REGIONS:\nSTRING \" \" ESCAPE \\\nBLOCK /* */ MIDDLE *\nBLOCK { }\nLINE % WORD\n"
    "ESCAPE \\\n";

// The same keywords without regions; and with comments in capitals.
const std::string split_classic =
    "DELIMITERS:\n; ( ) \" %\n\nCOMMENTS:\n/* */\n\n"
    "KEYWORDS:\nelse CA\nthen CA\nbegin CR\nend CB\n";
const std::string split_classic_upper = split_classic + "\nGENERAL:\nCO 40 uc\n";

std::string repeated(const std::string& text, int times) {
    std::string line;
    for (int i = 0; i < times; ++i) {
        line += text;
    }
    return line;
}

TEST(split_carry, a_line_cut_hundreds_of_times_keeps_its_literals_and_comments_whole) {
    // Each cut falls after a literal and a comment that hold the keyword themselves.
    const std::string piece = "s \"t else \\\" u\"; /* v else */ else";
    std::vector<std::string> expected(300, piece);
    expect_formats(split_regions, {repeated(piece + " ", 300)}, expected);
}

TEST(split_carry, a_comment_found_far_along_the_line_is_found_from_every_piece) {
    // The comment is looked for from each piece on; from it on the case changes, so its
    // keyword no longer splits.
    std::vector<std::string> expected(200, "if (a) b; else");
    expected.emplace_back("                       /* NOTE ELSE */ C");
    expect_formats(split_classic_upper, {repeated("if (a) b; else ", 200) + "/* Note else */ c"},
                   expected);
}

struct carry_case {
    const char* name;
    const std::string& template_text;
    std::vector<std::string> input;
    std::vector<std::string> expected;
};

TEST(split_carry, each_piece_reads_as_if_cut_off_on_its_own) {
    for (const carry_case& c : std::vector<carry_case>{
             {"literals and comments between the cuts",
              split_regions,
              {"if (a) \"x else \\\" y\"; else b; /* c else d */ else e; else f"},
              {"if (a) \"x else \\\" y\"; else", "b; /* c else d */ else", "e; else", "f"}},
             // The escape before the cut takes the quote with it in the whole line; the
             // piece after the cut begins with a literal.
             {"a piece that begins inside an escape",
              split_regions,
              {"x else a q\\\"b\" c else d"},
              {"x else", "a q\\", "\"b\" c else", "d"}},
             // Inside the line the % follows a word and opens nothing; at the start of a
             // piece it opens a comment, in which no keyword splits.
             {"a piece that begins with an open token that needs a word break",
              split_regions,
              {"a then b then%c then d"},
              {"a then", "b then", "%c then d"}},
             {"the keyword on a line of its own and the piece before it",
              split_regions,
              {"a; begin b \"end\"; end c; begin d; end"},
              {"a; ", "begin", "b \"end\"; ", "end c; ", "begin", "d; ", "end"}},
             // The first code token of the piece follows a literal or a comment: joined to
             // the line before, it would leave them out.
             {"a keyword after a literal or a comment at a piece's start stays where it is",
              split_regions,
              {"x = 1; else \"f\" else g", "y; else /* c */ else h"},
              {"x = 1; else", "\"f\" else g", "y; else", "/* c */ else h"}},
             {"a piece that begins with a keyword joins the line before",
              split_regions,
              {"a then then b then c"},
              {"a then then", "b then", "c"}},
             // The comment's inner line keeps its place relative to the column where the
             // comment's piece began in the source, not to the start of the whole line.
             {"the lines inside a comment opened by a piece",
              split_regions,
              {"x; else y; else z { note else", "                          more else",
               "        } w; else v"},
              {"x; else", "y; else", "z { note else", "          more else", "} w; else v"}},
             {"the middle token of a comment opened by a piece",
              split_regions,
              {"x; else y; else z /* note else", "     * more else", "     */ w; else v"},
              {"x; else", "y; else", "z /* note else", "   * more else", "   */ w; else v"}},
             {"a comment before the cut, looked for again from the piece after it",
              split_classic,
              {"x /* a */ y else z else w"},
              {"x /* a */ y else", "z else", "w"}},
             // The comment found for the second piece lies before the third one, which
             // begins with a comment of its own and so is not split.
             {"a piece that begins with a comment after a piece that holds one",
              split_classic,
              {"a else x /* c */ y else /* d */ w else v"},
              {"a else", "x /* c */ y else", "/* d */ w else v"}},
             {"the comment case from the comment on, over the pieces after it",
              split_classic_upper,
              {"a else b /* c */ else d else e"},
              {"a else", "b                  /* C */ ELSE D ELSE E"}},
         }) {
        SCOPED_TRACE(c.name);
        expect_formats(c.template_text, c.input, c.expected);
    }
}

TEST(split_carry, the_comment_case_of_a_piece_with_regions_changes_only_its_comments) {
    std::string upper = split_regions;
    upper.insert(upper.find("REGIONS:"), "GENERAL:\nCO 40 uc\n\n");
    expect_formats(upper, {"if (a) \"x else \\\" y\"; else b; /* c else d */ else e; else f"},
                   {"if (a) \"x else \\\" y\"; else", "b;                   /* C ELSE D */ else",
                    "e; else", "f"});
    // The comment is a literal's text in the reading of the whole line, and a comment in
    // the piece read on its own.
    expect_formats(upper, {"x else a q\\\"b\" /* c */ k else d"},
                   {"x else", "a q\\", "\"b\"                       /* C */ k else", "d"});
}

}  // namespace
}  // namespace pralo
