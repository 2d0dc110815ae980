#include <gtest/gtest.h>

#include <random>

#include "engine_fixture.h"

namespace pralo {
namespace {

using testing::expect_formats;
using testing::format_text;
using testing::random_lines;
using testing::rules_from;

// Blank and semicolon as delimiters, the given KEYWORDS and BLOCKS bodies.
std::string keyword_template(const std::string& keywords, const std::string& blocks = "") {
    std::string text = "DELIMITERS:\n; \"\n\nCOMMENTS:\n/* */\n\nKEYWORDS:\n" + keywords + "\n\n";
    if (!blocks.empty()) {
        text += "BLOCKS:\n" + blocks + "\n\n";
    }
    return text;
}

struct split_case {
    const char* name;
    std::string keywords;
    std::vector<std::string> input;
    std::vector<std::string> expected;
};

TEST(keyword_pass, splits_and_joins_lines_at_keywords) {
    for (const split_case& c : std::vector<split_case>{
             {"cr in the middle",
              "begin CR",
              {"x := 1; begin y := 2;"},
              {"x := 1; ", "begin", "y := 2;"}},
             {"cr at the end", "begin CR", {"x := 1; begin"}, {"x := 1; ", "begin"}},
             {"cr first", "begin CR", {"begin y := 2;"}, {"begin", "y := 2;"}},
             {"cr alone", "begin CR", {"begin"}, {"begin"}},
             {"cb", "end CB", {"y := 2; end else z"}, {"y := 2; ", "end else z"}},
             {"ca after", "then CA", {"if a then b"}, {"if a then", "b"}},
             {"ca at the end", "then CA", {"if a then"}, {"if a then"}},
             {"ca joins", "then CA", {"if a", "then b"}, {"if a then", "b"}},
             {"ca joins alone", "then CA", {"if a", "then"}, {"if a then", " "}},
             {"first entry governs", "then\nthen CA", {"if a then b"}, {"if a then b"}},
             {"later entry of a bucket", "tax\nto CB", {"x tax to y"}, {"x tax ", "to y"}},
             {"case matters", "IF CR", {"a if b"}, {"a if b"}},
             {"after a quoted string", "begin CR", {"\"a\" begin x"}, {"\"a\" ", "begin", "x"}},
             {"inside a quoted string", "begin CR", {"x \" begin \" y"}, {"x \" begin \" y"}},
             {"inside a comment", "begin CR", {"x /* begin */ y"}, {"x /* begin */ y"}},
             {"after a comment", "begin CR", {"/* a */ x begin y"}, {"/* a */ x begin y"}},
             {"after a closed continued comment",
              "begin CR",
              {"a /* b", "c */ begin d"},
              {"a /* b */", "/* c */ ", "begin", "d"}},
         }) {
        SCOPED_TRACE(c.name);
        expect_formats(keyword_template(c.keywords), c.input, c.expected);
    }
}

TEST(keyword_pass, finds_keywords_among_many_of_one_first_byte_in_table_order) {
    // Keywords that begin with t and occur in no input: enough of them that the lookup no
    // longer goes through the bucket in turn.
    std::string others;
    for (int i = 0; i < 40; ++i) {
        others += "t" + std::to_string(i) + " CR\n";
    }
    for (const split_case& c : std::vector<split_case>{
             {"first entry governs", "then\nthen CA", {"if a then b"}, {"if a then b"}},
             {"a later entry", "then CA", {"if a then b t"}, {"if a then", "b t"}},
             {"case matters", "Then CA", {"if a then b"}, {"if a then b"}},
             {"no keyword", "thus CA", {"if a then b"}, {"if a then b"}},
         }) {
        SCOPED_TRACE(c.name);
        expect_formats(keyword_template(others + c.keywords), c.input, c.expected);
        expect_formats(keyword_template(c.keywords + "\n" + others), c.input, c.expected);
    }
}

struct indent_case {
    const char* name;
    std::string keywords;
    std::string blocks;
    std::vector<std::string> input;
    std::vector<std::string> expected;
    std::int16_t start_indent = 0;
};

TEST(keyword_pass, changes_the_indentation_at_blocks_continuations_and_resets) {
    for (const indent_case& c : std::vector<indent_case>{
             {"pending open, current close, joined else",
              "{\n}\nelse CA",
              "{ 2 } 1",
              {"if (a) {", "x = 1;", "}", "else {", "y = 2;", "}"},
              {"if (a) {", "  x = 1;", "} else", "{", "  y = 2;", "}"}},
             {"index 3 moves its own line and the lines after",
              "begin\nend",
              "begin 3 end 3",
              {"if x then", "begin", "a;", "end;", "b;"},
              {"if x then", "  begin", "    a;", "  end;", "b;"}},
             {"continuation lines",
              "& >",
              "",
              {"s = a &", "b &", "c;", "d;"},
              {"s = a &", "  b &", "    c;", "d;"}},
             {"a close token first on its line ends the continuation",
              "{\n}\n& >",
              "{ 2 } 1",
              {"a {", "b &", "} c"},
              {"a {", "  b &", "} c"}},
             {"a close token at zero stays at zero", "}", "{ 2 } 1", {"}", "b"}, {"}", "b"}},
             {"a pending close goes below zero",
              "]",
              "[ 2 ] 2",
              {"a", "]", "b"},
              {"    a", "    ]", "  b"},
              4},
             {"first-on-line with no codes keeps the block step",
              "begin CR 1",
              "begin 2 end 1",
              {"begin x", "y begin z"},
              {"begin x", "  y ", "  begin", "    z"}},
             {"blocks ignore letter case",
              "begin",
              "BEGIN 2 END 1",
              {"begin", "x"},
              {"begin", "  x"}},
             {"a block token that is no keyword does nothing",
              "x",
              "{ 2 } 1",
              {"{", "a"},
              {"{", "a"}},
             {"reset",
              "{\nlabel: RS",
              "{ 1",
              {"{", "a", "label:", "b"},
              {"  {", "  a", "label:", "b"}},
             {"outdent", "case <", "", {"case 1:", "x"}, {"  case 1:", "    x"}, 4},
         }) {
        SCOPED_TRACE(c.name);
        run_settings settings;
        settings.start_indent = c.start_indent;
        expect_formats(keyword_template(c.keywords, c.blocks), c.input, c.expected, settings);
    }
}

// The block entry of a keyword is found once, by its text: each case runs over the line
// itself and, with REGIONS, over its mask, which the pass walks another way.
TEST(keyword_pass, finds_the_block_entry_of_a_keyword_with_and_without_regions) {
    for (const indent_case& c : std::vector<indent_case>{
             {"block tokens in either case",
              "Begin\nEND\nbegin\nend",
              "begin 2 end 1",
              {"Begin", "x", "END", "begin", "y", "end", "z"},
              {"Begin", "  x", "END", "begin", "  y", "end", "z"}},
             {"the first equal block entry in table order decides",
              "begin\nend",
              "BEGIN 3 end 1\nbegin 2 END 1",
              {"a", "begin", "b", "end", "c"},
              {"a", "  begin", "    b", "  end", "  c"}},
             {"keywords of a block token's first byte that are no block token",
              "{\nen\nend\nends\ne",
              "{ 2 end 1",
              {"a {", "en", "e ends", "end", "b"},
              {"a {", "  en", "  e ends", "end", "b"}},
             {"a keyword whose length shares a filter bit with a block token's",
              "end\ne" + std::string(65, 'n') + "\n{",
              "{ 2 end 1",
              {"{", "e" + std::string(65, 'n'), "end", "b"},
              {"{", "  e" + std::string(65, 'n'), "end", "b"}},
         }) {
        SCOPED_TRACE(c.name);
        std::string tpl = keyword_template(c.keywords, c.blocks);
        expect_formats(tpl, c.input, c.expected);
        expect_formats(tpl + "REGIONS:\nLINE //\n\n", c.input, c.expected);
    }
}

// Where no delimiter is longer than a byte, the pass looks only at the bytes where a keyword
// may begin. One delimiter more, longer and never met, makes it cut every token in turn: both
// must act on the same keywords at the same places, splits and joins included. The keyword
// sets take each way of testing the blocks: two singles and up to four pairs, up to six, up
// to eight, more singles, and more pairs than are compared at once.
TEST(keyword_pass, looking_only_where_keywords_begin_finds_what_cutting_every_token_finds) {
    const std::vector<std::string> keyword_sets = {
        "{\n} 1 <\ncase 1 <\nelse CA\nthen CR\n",
        "{\n} 1 <\ncase 1 <\nelse CA\nthen CR\nend CB\ndo\n",
        "{\n} 1 <\ncase 1 <\nelse CA\nthen CR\nend CB\ne:\ndo\nfi 1 <\n",
        "{\n} 1 <\ncase 1 <\nelse CA\nthen CR\nend CB\nx CA\ne:\nc\n",
        "{\n} 1 <\ncase 1 <\nelse CA\nthen CR\nend CB\ne:\ndo\nfi 1 <\nesac 1 <\nwhile\n",
    };
    const std::vector<std::string> pieces = {
        "{",     "}",     "(", ")",  ";",    ",",     " ",    "  ",    "\t", "case",
        "cases", "xcase", "c", "e:", "else", "elsex", "then", "end",   "x",  "\"a{\"",
        "/*}*/", "// {",  "e", "ca", "do",   "fi",    "esac", "while", "wh", "abcdefghijklmnop"};
    for (const std::string& keywords : keyword_sets) {
        SCOPED_TRACE(keywords);
        const std::string body = "COMMENTS:\n/* */\n\nKEYWORDS:\n" + keywords +
                                 "\nBLOCKS:\n{ 2 } 2\n\n"
                                 "REGIONS:\nSTRING \" \" ESCAPE \\\nLINE //\nBLOCK /* */\n";
        format_rules located = rules_from("DELIMITERS:\n{ } ( ) ; ,\n\n" + body);
        format_rules walked = rules_from("DELIMITERS:\n{ } ( ) ; , @@\n\n" + body);
        std::mt19937 random(20261224);
        for (int round = 0; round < 400; ++round) {
            std::string input = random_lines(pieces, random, 6, 24);
            SCOPED_TRACE(input);
            ASSERT_EQ(format_text(located, input), format_text(walked, input));
        }
    }
}

// Where each byte that begins a longer delimiter is a delimiter alone too, the pass looks only
// at the words, found by their bits in windows that end at a blank, or, in a window with none,
// where a word begins that no delimiter cut short by the window's end can reach into (as the
// "ab" of "<ab>" would). One delimiter more, whose first byte is no delimiter alone and which
// is never met, makes it cut every token in turn. Lines run past a window, with and without
// blanks, and words follow longer delimiters.
TEST(keyword_pass, looking_only_at_words_finds_what_cutting_every_token_finds) {
    const std::string body =
        "KEYWORDS:\nbegin\nend 1 <\nelse CA\nthen CR\nif CB\nx CA\n=b CR\nab CR\n\n"
        "BLOCKS:\nbegin 2 end 2\n\n"
        "REGIONS:\nSTRING \' \' DOUBLED\nLINE //\nBLOCK { }\n";
    format_rules in_words = rules_from("DELIMITERS:\n:= : <<= << <ab> < ; ( )\n\n" + body);
    format_rules walked = rules_from("DELIMITERS:\n:= : <<= << <ab> < ; ( ) @@\n\n" + body);
    const std::vector<std::vector<std::string>> piece_sets = {
        {"begin",
         "end",
         "else",
         "then",
         "if",
         "x",
         "=b",
         "b",
         ":=",
         ":",
         "=",
         "<",
         "<<",
         "<<=",
         ";",
         "(",
         ")",
         " ",
         "  ",
         "\t",
         "endx",
         "'then'",
         "{ end }",
         "// if",
         "a:=begin",
         "=begin",
         "<ab>",
         "ab",
         "abcdefghijklmnopqrstuvwxyz"},
        // Few blanks: most windows have none.
        {"begin", "end", "x", "ab", "<ab>", "<a", ":=", ":", "<<=", "(", ")", ";", "=b",
         "abcdefghijklmnopqrstuvwxyz", "a:=begin", "'then'", "{ end }"},
    };
    for (const auto& pieces : piece_sets) {
        std::mt19937 random(20261224);
        for (int round = 0; round < 300; ++round) {
            std::string input = random_lines(pieces, random, 6, 40);
            SCOPED_TRACE(input);
            ASSERT_EQ(format_text(in_words, input), format_text(walked, input));
        }
    }
}

}  // namespace
}  // namespace pralo
