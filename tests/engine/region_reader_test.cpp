#include "engine/region_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine_fixture.h"

namespace pralo {
namespace {

// The masks of the lines read one after the other, literal bytes shown as '_' and comment
// bytes as '%', so that a case reads as the line it is.
std::vector<std::string> masks_of(const std::string& regions, const std::vector<std::string>& lines,
                                  std::vector<line_start>* starts = nullptr) {
    format_rules rules = testing::rules_from("DELIMITERS:\n;\n\nREGIONS:\n" + regions);
    region_reader reader(rules.regions);
    region_state state;
    std::vector<std::string> masks;
    for (const std::string& line : lines) {
        std::string mask;
        line_reading reading;
        reader.read(reading, line, state, mask);
        if (reading.plain) {
            EXPECT_EQ(mask, "") << line;
            mask = line;
        }
        if (starts != nullptr) {
            starts->push_back(reading.start);
        }
        for (char& c : mask) {
            c = c == literal_byte ? '_' : c == comment_byte ? '%' : c;
        }
        masks.push_back(mask);
    }
    return masks;
}

const std::string c_regions =
    "STRING \" \" ESCAPE \\\nSTRING ' ' ESCAPE \\\nLINE //\nBLOCK /* */\nVERBATIM #\n";

TEST(region_reader, finds_c_literals_and_comments_outside_each_other) {
    struct case_line {
        std::string line;
        std::string mask;
    };
    const case_line cases[] = {
        {"a = \"{\"; b", "a = ___; b"},         {"s = \"x\\\"y\" + z", "s = ______ + z"},
        {"c = '\\''; d", "c = ____; d"},        {"e = \"/* {\"; f", "e = ______; f"},
        {"g /* \"x\" */ h", "g %%%%%%%%% h"},   {"i // it's { j", "i %%%%%%%%%%%"},
        {"k = \"// no\"; l", "k = _______; l"}, {"m = 'it; n", "m = ______"},
    };
    for (const case_line& c : cases) {
        EXPECT_EQ(masks_of(c_regions, {c.line}), std::vector<std::string>{c.mask}) << c.line;
    }
}

TEST(region_reader, carries_comments_and_continued_literals_to_the_next_lines) {
    std::vector<line_start> starts;
    EXPECT_EQ(masks_of(c_regions,
                       {"x { /* one", " two { ", "three */ y", "s = \"a\\", "b\" t", "u 'v", "w"},
                       &starts),
              (std::vector<std::string>{"x { %%%%%%", "%%%%%%%", "%%%%%%%% y", "s = ___", "__ t",
                                        "u __", "w"}));
    EXPECT_EQ(starts,
              (std::vector<line_start>{line_start::code, line_start::comment, line_start::comment,
                                       line_start::code, line_start::literal, line_start::code,
                                       line_start::code}));
}

TEST(region_reader, nests_comments_that_nest_and_doubles_quotes_that_double) {
    EXPECT_EQ(masks_of("BLOCK (* *) NESTS\nSTRING ' ' DOUBLED\n",
                       {"a (* b (* c *) d", "e *) f 'it''s' g ''''"}),
              (std::vector<std::string>{"a %%%%%%%%%%%%%%", "%%%% f _______ g ____"}));
    EXPECT_EQ(masks_of("BLOCK (* *)\n", {"a (* b (* c *) d"}),
              std::vector<std::string>{"a %%%%%%%%%%%% d"});
}

TEST(region_reader, copies_verbatim_lines_with_their_continuations) {
    std::vector<line_start> starts;
    masks_of(c_regions, {"  # define A { \\", "  x; \\", "  }", "#if 1 /* open", "*/ {"}, &starts);
    EXPECT_EQ(starts, (std::vector<line_start>{line_start::verbatim, line_start::verbatim,
                                               line_start::verbatim, line_start::verbatim,
                                               line_start::comment}));
    std::vector<line_start> inside;
    masks_of(c_regions, {"/* a", "# not a directive */"}, &inside);
    EXPECT_EQ(inside[1], line_start::comment);
}

const std::string shell_regions =
    "STRING \" \" ESCAPE \\ LINES\nSTRING ' ' LINES\nLINE # WORD\nHEREDOC <<\nESCAPE \\\n";

TEST(region_reader, opens_a_word_comment_only_where_a_word_begins) {
    EXPECT_EQ(masks_of(shell_regions, {"echo $# ${#x} a#b # then", "x;# c", "it\\'s 'a"}),
              (std::vector<std::string>{"echo $# ${#x} a#b %%%%%%", "x;%%%", "it\\'s __"}));
}

TEST(region_reader, reads_heredoc_bodies_up_to_their_word) {
    std::vector<line_start> starts;
    EXPECT_EQ(masks_of(shell_regions,
                       {"cat <<EOF; cat <<-'END' # c", "if", "EOF", "\tfi", "\tEND",
                        "a <<< b $((1 << 2))"},
                       &starts),
              (std::vector<std::string>{"cat _____; cat ________ %%%", "__", "___", "___", "____",
                                        "a <<< b $((1 << 2))"}));
    EXPECT_EQ(starts, (std::vector<line_start>{line_start::code, line_start::heredoc,
                                               line_start::heredoc, line_start::heredoc,
                                               line_start::heredoc, line_start::code}));
}

// A reader told that nothing reads past a line's code leaves a line comment that is the
// line's first region unmasked; the code it gives, where it ends and what the line ends in
// are those of the masking reader, and so is the switch a comment makes.
TEST(region_reader, leaves_a_first_line_comment_unmasked_where_only_code_is_read) {
    format_rules rules =
        testing::rules_from("DELIMITERS:\n;\n\nREGIONS:\n" + c_regions + "SWITCH //pralo\n");
    region_reader masking(rules.regions);
    region_reader code_only(rules.regions);
    code_only.read_code_only();
    struct case_line {
        std::string line;
        bool plain;
    };
    const case_line cases[] = {
        {"a; // b { \"c", true},   {"// only", true},         {"//pralo- off", true},
        {"x = \"s\" // t", false}, {"/* a */ b // c", false}, {"d /* e", false},
        {"f = 1;", true},
    };
    for (const case_line& c : cases) {
        region_state state_a;
        region_state state_b;
        std::string mask_a;
        std::string mask_b;
        line_reading a;
        line_reading b;
        masking.read(a, c.line, state_a, mask_a);
        code_only.read(b, c.line, state_b, mask_b);
        EXPECT_EQ(b.plain, c.plain) << c.line;
        ASSERT_EQ(a.code_end, b.code_end) << c.line;
        std::string_view code_a = std::string_view(a.plain ? c.line : mask_a).substr(0, a.code_end);
        std::string_view code_b = std::string_view(b.plain ? c.line : mask_b).substr(0, b.code_end);
        EXPECT_EQ(code_a, code_b) << c.line;
        EXPECT_EQ(a.ends_in_code, b.ends_in_code) << c.line;
        EXPECT_EQ(a.opens_comment, b.opens_comment) << c.line;
        EXPECT_EQ(a.switch_sign, b.switch_sign) << c.line;
        EXPECT_EQ(state_a.open, state_b.open) << c.line;
    }
}

// The two readings of a line, and the states they leave, are the same.
void expect_same_reading(const line_reading& a, const line_reading& b, const std::string& mask_a,
                         const std::string& mask_b, const region_state& state_a,
                         const region_state& state_b, const std::string& line) {
    EXPECT_EQ(a.start, b.start) << line;
    EXPECT_EQ(a.ends_in_code, b.ends_in_code) << line;
    EXPECT_EQ(a.opens_comment, b.opens_comment) << line;
    EXPECT_EQ(a.ends_in_literal, b.ends_in_literal) << line;
    EXPECT_EQ(a.switch_sign, b.switch_sign) << line;
    EXPECT_EQ(a.code_end, b.code_end) << line;
    EXPECT_EQ(a.plain, b.plain) << line;
    EXPECT_EQ(mask_a, mask_b) << line;
    EXPECT_EQ(state_a.open, state_b.open) << line;
    EXPECT_EQ(state_a.depth, state_b.depth) << line;
    EXPECT_EQ(state_a.verbatim, state_b.verbatim) << line;
    EXPECT_EQ(state_a.heredocs.size(), state_b.heredocs.size()) << line;
}

// A reader of code only reads a line whose first region is a line comment without its
// cursor; over random lines of several templates it must find what its whole reading finds,
// in a line that may be read past its end (here bytes that would open regions) and in one
// that may not. Both find the same first byte that may open a region, also where bytes that
// open nothing, as a '(' or a '$', stand before it in the same block of sixteen.
TEST(region_reader, reads_a_line_up_to_a_first_line_comment_as_the_whole_reading_does) {
    const std::string sets[] = {
        shell_regions + "SWITCH #pralo\n",
        c_regions + "SWITCH //pralo\n",
        "STRING ' ' DOUBLED\nBLOCK { }\nBLOCK (* *)\nLINE //\nSWITCH {pralo\nSWITCH //pralo\n",
        "STRING ' ' DOUBLED LINES\nLINE --\nBLOCK /* */\nLINE #\nSWITCH --pralo\n",
        "STRING \" \"\nLINE //\n",
    };
    const std::vector<std::string> pieces = {
        "a",        " ",        "\t",    "#",  "/",  "//", "-",  "--", "'",       "\"", "\\",
        "{",        "}",        "(*",    "*)", "/*", "*/", "<<", "x#", ";#",      "$#", "#pralo-",
        "//pralo+", "--pralo-", "pralo", "+",  "(",  "$",  "<",  "$'", "abcdefgh"};
    std::mt19937 random(11);
    for (const std::string& regions : sets) {
        format_rules rules = testing::rules_from("DELIMITERS:\n;\n\nREGIONS:\n" + regions);
        region_reader reader(rules.regions);
        reader.read_code_only();
        for (int i = 0; i < 500; ++i) {
            std::string line = testing::random_lines(pieces, random, 1, 16);
            line.pop_back();
            std::string padded = line + "#//--'\"{#//--'\"{#//--'\"{";
            std::string_view text(padded.data(), line.size());
            EXPECT_EQ(reader.first_stop(text, true), reader.first_stop(text, false)) << line;
            for (bool readable : {false, true}) {
                std::size_t stop = reader.first_stop(text, readable);
                if (stop == text.size()) {
                    continue;
                }
                region_state whole_state;
                region_state state;
                line_reading whole;
                line_reading part;
                std::string whole_mask;
                std::string mask;
                reader.read(whole, text, whole_state, whole_mask);
                reader.read_code_line(part, text, stop, state, mask, readable);
                expect_same_reading(part, whole, mask, whole_mask, state, whole_state, line);
            }
        }
    }
}

// The same, for a reader of code only, which may leave unmasked what follows the code: the
// code the two give, and all they find besides, are the same.
void expect_same_code(const line_reading& a, const line_reading& b, const std::string& mask_a,
                      const std::string& mask_b, const region_state& state_a,
                      const region_state& state_b, const std::string& line) {
    line_reading unmasked = b;
    unmasked.plain = a.plain;
    expect_same_reading(a, unmasked, mask_a, b.plain ? mask_a : mask_b, state_a, state_b, line);
    if (b.plain) {
        EXPECT_TRUE(mask_b.empty()) << line;
        std::string_view code_a = std::string_view(a.plain ? line : mask_a).substr(0, a.code_end);
        EXPECT_EQ(code_a, std::string_view(line).substr(0, b.code_end)) << line;
    }
}

// A line inside a block comment that does not end it is read without the cursor; over random
// texts of several templates, with comments that nest, verbatim lines that carry a comment
// over and literals, the readings must be those of read(). A reader of code only leaves those
// lines unmasked, as they hold no code.
TEST(region_reader, reads_the_lines_inside_a_comment_as_read_does) {
    const std::string sets[] = {
        c_regions,
        "STRING ' ' DOUBLED\nBLOCK { }\nBLOCK (* *) NESTS\nLINE //\n",
        "STRING ' ' DOUBLED LINES\nLINE --\nBLOCK /* */\n",
        shell_regions + "BLOCK /* */\n",
    };
    const std::vector<std::string> pieces = {"a", " ", "*",  "/",  "/*", "*/", "(*", "*)", "{",
                                             "}", "'", "\"", "//", "--", "#",  "\\", "(",  ")"};
    std::mt19937 random(5);
    for (const std::string& regions : sets) {
        format_rules rules = testing::rules_from("DELIMITERS:\n;\n\nREGIONS:\n" + regions);
        region_reader masking(rules.regions);
        region_reader code_only(rules.regions);
        code_only.read_code_only();
        // Beside the random texts, a verbatim line and a heredoc that carry a comment over.
        std::vector<std::string> texts = {"# a /* b \\\nc d\ne */ f\n",
                                          "cat <<E /* a\nb\nE\nc */ d\n"};
        for (int text = 0; text < 100; ++text) {
            texts.push_back(testing::random_lines(pieces, random, 12, 8));
        }
        for (const auto& [reader, compare] : {std::pair{&masking, &expect_same_reading},
                                              std::pair{&code_only, &expect_same_code}}) {
            for (const std::string& lines : texts) {
                region_state state_a;
                region_state state_b;
                std::size_t from = 0;
                for (std::size_t end = lines.find('\n'); end != std::string::npos;
                     from = end + 1, end = lines.find('\n', from)) {
                    std::string line = lines.substr(from, end - from);
                    line_reading a;
                    line_reading b;
                    std::string mask_a;
                    std::string mask_b;
                    reader->read(a, line, state_a, mask_a);
                    if (!reader->read_comment_inside(b, line, state_b, mask_b)) {
                        reader->read(b, line, state_b, mask_b);
                    }
                    compare(a, b, mask_a, mask_b, state_a, state_b, line);
                }
            }
        }
    }
}

TEST(region_reader, prefers_the_longest_open_token) {
    EXPECT_EQ(masks_of("LINE --\nBLOCK --[[ ]]\nSTRING [[ ]] LINES\n",
                       {"a --[[ b", "c ]] d -- e", "f [[ g", "]] h"}),
              (std::vector<std::string>{"a %%%%%%", "%%%% d %%%%", "f ____", "__ h"}));
}

// The scan for region starts looks at many bytes at once and at a line's last bytes again;
// a start must be found wherever it stands, in lines of every length, also when the scan
// resumes after a region. The second set has more start bytes than the narrow wide scan
// takes, the third more than any wide scan takes.
TEST(region_reader, finds_a_region_start_at_every_position_of_lines_of_every_length) {
    const std::string sets[] = {c_regions,
                                "STRING \" \"\nSTRING ' '\nSTRING ` `\nLINE #\n"
                                "LINE //\nBLOCK (* *)\n",
                                "STRING \" \"\nSTRING ' '\nSTRING ` `\nLINE #\nLINE //\n"
                                "BLOCK (* *)\nBLOCK { }\nLINE --\nLINE %\nSTRING $ $\n"};
    for (const std::string& regions : sets) {
        for (std::size_t size = 1; size <= 40; ++size) {
            for (std::size_t at = 0; at < size; ++at) {
                std::string line(size, 'a');
                line[at] = '\'';
                std::string mask = line;
                std::fill(mask.begin() + static_cast<std::ptrdiff_t>(at), mask.end(), '_');
                EXPECT_EQ(masks_of(regions, {line}), std::vector<std::string>{mask}) << line;
                if (at >= 2) {
                    line[0] = '"';
                    line[1] = '"';
                    mask[0] = '_';
                    mask[1] = '_';
                    EXPECT_EQ(masks_of(regions, {line}), std::vector<std::string>{mask}) << line;
                }
            }
            std::string plain(size, 'a');
            EXPECT_EQ(masks_of(regions, {plain}), std::vector<std::string>{plain});
        }
    }
}

// A comment that begins with a switch text and a sign switches; the reading passes over
// most comments by their first two bytes, which for a switch text of one byte are the text
// and the sign.
TEST(region_reader, finds_the_switch_sign_of_the_comments_that_begin_with_a_switch_text) {
    struct case_line {
        std::string regions;
        std::string line;
        char sign;
    };
    const std::string shell = "LINE # WORD\nSWITCH #pralo\n";
    const std::string one_byte = "LINE #\nBLOCK { }\nSWITCH #\nSWITCH {\n";
    const std::string block = "BLOCK /* */\nSWITCH /*pralo\nSWITCH /*x\n";
    const case_line cases[] = {
        {shell, "a #pralo-", '-'},  {shell, "#pralo+ x", '+'}, {shell, "# pralo-", 0},
        {shell, "a #pralo", 0},     {shell, "#p", 0},          {one_byte, "#+", '+'},
        {one_byte, "x #-y", '-'},   {one_byte, "# -", 0},      {one_byte, "#", 0},
        {one_byte, "{+} {-}", '-'}, {one_byte, "{ + } #", 0},  {block, "a /*pralo- */", '-'},
        {block, "/* pralo- */", 0}, {block, "/*x+*/", '+'},    {block, "/*pr", 0},
    };
    for (const case_line& c : cases) {
        format_rules rules = testing::rules_from("DELIMITERS:\n;\n\nREGIONS:\n" + c.regions);
        region_reader reader(rules.regions);
        region_state state;
        std::string mask;
        line_reading reading;
        reader.read(reading, c.line, state, mask);
        EXPECT_EQ(reading.switch_sign, c.sign) << c.line;
    }
}

// A byte that begins only open tokens of two bytes or more opens nothing before a byte that
// none of them goes on with, as a '(' of a call or a '/' that divides, nor at the line's end.
TEST(region_reader, passes_over_first_bytes_of_longer_tokens_that_open_nothing) {
    const std::string pascal_regions = "STRING ' ' DOUBLED\nBLOCK { }\nBLOCK (* *)\nLINE //\n";
    struct case_line {
        std::string regions;
        std::string line;
        std::string mask;
    };
    const case_line cases[] = {
        {pascal_regions, "f(a, (b)) (* c *)", "f(a, (b)) %%%%%%%"},
        {pascal_regions, "x := a / b; // c", "x := a / b; %%%%"},
        {pascal_regions, "h((*c*))", "h(%%%%%)"},
        {pascal_regions, "'a' (x) 'b' g(x) / (", "___ (x) ___ g(x) / ("},
        {shell_regions, "$x <y 'a' $z <", "$x <y ___ $z <"},
        {"LINE --\nBLOCK --[[ ]]\n", "a - b --[ c", "a - b %%%%%"},
        {"LINE //\nBLOCK /* */\nLINE /-\n", "a / b /* c", "a / b %%%%"},
    };
    for (const case_line& c : cases) {
        EXPECT_EQ(masks_of(c.regions, {c.line}), std::vector<std::string>{c.mask}) << c.line;
    }
    // Such bytes at every position before the token that opens, in lines of every length.
    for (std::size_t size = 1; size <= 40; ++size) {
        std::string line(size, '(');
        EXPECT_EQ(masks_of(pascal_regions, {line}), std::vector<std::string>{line});
        for (std::size_t at = 1; at < size; ++at) {
            line.assign(size, '(');
            line[at] = '*';
            std::string mask = line;
            std::fill(mask.begin() + static_cast<std::ptrdiff_t>(at) - 1, mask.end(), '%');
            EXPECT_EQ(masks_of(pascal_regions, {line}), std::vector<std::string>{mask}) << line;
        }
    }
}

// Inside literals and comments the close token and the escape byte are looked for many bytes
// at a time too: each must be found wherever it stands, at a block's edge, at the line's
// end, in lines shorter than a block.
TEST(region_reader, finds_close_tokens_and_escapes_at_every_position_of_lines_of_every_length) {
    for (std::size_t size = 2; size <= 40; ++size) {
        for (std::size_t at = 1; at < size; ++at) {
            std::string line(size, 'a');
            line[0] = '"';
            line[at] = '"';
            std::string mask = line;
            std::fill(mask.begin(), mask.begin() + static_cast<std::ptrdiff_t>(at) + 1, '_');
            EXPECT_EQ(masks_of(c_regions, {line}), std::vector<std::string>{mask}) << line;
            // An escaped quote goes on; one escaping the line's end carries the literal over.
            line[at] = '\\';
            bool at_end = at + 1 == size;
            std::string next = at_end ? "\" b" : "b";
            EXPECT_EQ(masks_of(c_regions, {line, next}),
                      (std::vector<std::string>{std::string(size, '_'), at_end ? "_ b" : "b"}))
                << line;
            // A two-byte close token whose first byte stands at the end of a block.
            std::string comment(size + 2, 'a');
            comment[0] = '/';
            comment[1] = '*';
            comment[at] = '*';
            comment[at + 1] = '/';
            std::string comment_mask = comment;
            std::fill(comment_mask.begin(),
                      comment_mask.begin() +
                          static_cast<std::ptrdiff_t>(std::max<std::size_t>(at, 2)) + 2,
                      '%');
            if (at >= 2) {
                EXPECT_EQ(masks_of(c_regions, {comment}), std::vector<std::string>{comment_mask})
                    << comment;
            }
        }
    }
}

TEST(region_reader, counts_nested_opens_and_closes_wherever_they_stand) {
    for (std::size_t size = 6; size <= 40; ++size) {
        for (std::size_t at = 2; at + 4 <= size; ++at) {
            // "(*" at the front, "(*" at `at`, "*)" right after it: one level stays open.
            std::string line(size, 'a');
            line.replace(0, 2, "(*");
            line.replace(at, 2, "(*");
            line.replace(at + 2, 2, "*)");
            EXPECT_EQ(masks_of("BLOCK (* *) NESTS\n", {line, "b *) c"}),
                      (std::vector<std::string>{std::string(size, '%'), "%%%% c"}))
                << line;
        }
    }
}

}  // namespace
}  // namespace pralo
