#include <gtest/gtest.h>

#include <random>

#include "engine_fixture.h"
#include "support/trickle_source.h"

namespace pralo {
namespace {

using testing::random_lines;
using testing::rules_from;
using testing::trickle_source;

// The text `rules` make of `input` with `console`: one that shows nothing lets lines of code
// be written as soon as they are built; one that shows them makes every line wait for the
// next, as the interactive program's do. With a `step`, the input is read that many bytes
// at a time.
std::string formatted(const format_rules& rules, const std::string& input, run_console& console,
                      run_settings settings, std::size_t step = 0) {
    settings.header = false;
    string_source whole(input);
    trickle_source trickle(input, step);
    text_reader reader(step == 0 ? static_cast<byte_source&>(whole) : trickle);
    string_sink out;
    fixed_clock clock;
    run_report report = format_source(rules, reader, input.size(), out, settings, console, clock);
    EXPECT_EQ(report.result, run_result::done);
    return out.text;
}

// The statement pass of a line written at once leaves out the rules a template does not use;
// these templates use each part of them, alone or together.
const std::vector<std::string> statement_templates = {
    // Statement ends, body openers and brackets of one byte, as C's:
    "DELIMITERS:\n{ } ( ) ; ,\n\nBLOCKS:\n{ 2 } 2\n\nKEYWORDS:\n{\n} 1 <\ncase 1 <\n\n"
    "GENERAL:\nAI 4\nST ; { } , :\nSB ) else do\nIF if\nBR ( ) [ ] step\n\n"
    "REGIONS:\nSTRING ' ' ESCAPE \\\nLINE //\n",
    // Section words and word statement ends:
    "DELIMITERS:\n:= ; , ( )\n\nBLOCKS:\nbegin 2 end 2\n\nKEYWORDS:\nbegin\nend 1 <\n"
    "procedure 1 RS\n\nGENERAL:\nAI 2\nST ; begin end var type\nSB then do else\nIF if\n"
    "SE var type\nBR ( ) [ ] align\n\nREGIONS:\nSTRING ' ' DOUBLED\nBLOCK (* *)\n",
    // Continuation tokens without brackets, body openers or sections:
    "DELIMITERS:\n; & | ( ) { }\n\nBLOCKS:\ndo 2 done 2\n\nKEYWORDS:\ndo\ndone 1 <\n\n"
    "GENERAL:\nAI 4\nCT \\ | &&\n\nREGIONS:\nSTRING \" \" ESCAPE \\ LINES\nLINE # WORD\n",
    // Continuation tokens beside all the rest:
    "DELIMITERS:\n; ( ) { }\n\nBLOCKS:\n{ 2 } 2\n\nKEYWORDS:\n{\n} 1 <\n\n"
    "GENERAL:\nAI 3\nCT , &&\nSB then do\nIF if\nSE var\nBR ( ) step\n\n"
    "REGIONS:\nSTRING \" \" ESCAPE \\\nLINE //\n",
    // Brackets and sections with nothing that continues a statement:
    "DELIMITERS:\n; ( ) { }\n\nBLOCKS:\n{ 2 } 2\nbegin 2 end 2\n\nKEYWORDS:\n{\n} 1 <\n"
    "begin\nend 1 <\n\nGENERAL:\nAI 2\nSE var type\nBR [ ] ( ) align\n\n"
    "REGIONS:\nSTRING ' ' DOUBLED\nLINE //\n",
    // Statement ends and conditions without body openers, whose lines end in a ) or a word:
    "DELIMITERS:\n; ( ) { }\n\nBLOCKS:\n{ 2 } 2\n\nKEYWORDS:\n{\n} 1 <\n\n"
    "GENERAL:\nAI 4\nST ; { }\nIF if\nBR ( ) align\n\nREGIONS:\nSTRING ' ' DOUBLED\n"
    "LINE //\n",
    // Brackets of two bytes, walked otherwise:
    "DELIMITERS:\n; ( ) { }\n\nBLOCKS:\n{ 2 } 2\n\nKEYWORDS:\n{\n} 1 <\n\n"
    "GENERAL:\nAI 4\nST ; { } ,\nSB ) else do\nIF if\nSE var\nBR <: :> ( ) align\n\n"
    "REGIONS:\nSTRING \" \" ESCAPE \\\nLINE //\n",
};

// Random lines of code, literals, comments that open, go on and close, directives, switch
// comments, blank and empty lines, under both kinds of line ends and a range of lines.
TEST(direct_lines, are_written_as_the_lines_that_wait_for_the_next) {
    const std::vector<std::string> templates = {
        "DELIMITERS:\n{ } ( ) ; ,\n\nCOMMENTS:\n/* */\n\nBLOCKS:\n{ 2 } 2\n\n"
        "KEYWORDS:\n{\n} 1 <\ncase 1 <\nelse\n\nGENERAL:\nAI 4\nST ; { } , :\nSB ) else do\n"
        "IF if\nBR ( ) [ ] align\n\n"
        "REGIONS:\nSTRING \" \" ESCAPE \\\nSTRING ' ' ESCAPE \\\nLINE //\n"
        "BLOCK /* */ MIDDLE *\nVERBATIM #\nSWITCH /*pralo\n",
        // No statement rules, continuations, a reset, a heredoc and literals that run over
        // lines.
        "DELIMITERS:\n; { }\n\nKEYWORDS:\ndo\ndone 1 <\n{\n} 1 <\nthen >\nfi RS\n\n"
        "GENERAL:\nAI 2\n\n"
        "REGIONS:\nSTRING \" \" ESCAPE \\ LINES\nLINE # WORD\nHEREDOC <<\nSWITCH #pralo\n",
        // A comment column, which moves the comments after code.
        "DELIMITERS:\n; ( )\n\nKEYWORDS:\n(\n) 1 <\ncase\n\nBLOCKS:\n( 2 ) 2\n\n"
        "GENERAL:\nAI 4\nCO 24\n\n"
        "REGIONS:\nSTRING ' ' DOUBLED LINES\nLINE //\nBLOCK /* */\nSWITCH /*pralo\n",
        // Without regions, where comments and quotes are tracked token by token and the lines
        // of a comment that goes on are wrapped in its tokens.
        "DELIMITERS:\n{ } ( ) ; ,\n\nCOMMENTS:\n/* */\n\nBLOCKS:\n{ 2 } 2\n\n"
        "KEYWORDS:\n{\n} 1 <\ncase 1 <\nelse\n\nGENERAL:\nAI 4\n",
        // The same with two comment pairs and the statement rules.
        "DELIMITERS:\n:= ; , ( )\n\nCOMMENTS:\n{ }\n(* *)\n\nBLOCKS:\nbegin 2 end 2\n\n"
        "KEYWORDS:\nbegin\nend 1 <\nvar 1 RS\n\nGENERAL:\nAI 2\nST ; begin end\n"
        "SB then do else\nIF if\nBR ( ) align\n",
        // Quotes that are tokens of their own beside longer delimiters, and comments that
        // close with their open token.
        "DELIMITERS:\n'\n(* { :=\n; ( )\n\nCOMMENTS:\n(* (*\n{ {\n\nBLOCKS:\nbegin 2 end 2\n\n"
        "KEYWORDS:\nbegin\nend 1 <\n\nGENERAL:\nAI 2\n",
    };
    // With lines inside a comment that stand under its text or under its middle.
    const std::vector<std::string> pieces = {
        "{",   "}",        "(",        ")",       ";",        ",",    " ",      "   ", "\t",
        "if",  "else",     "case",     "x",       "do",       "done", "\"a{\"", "\"a", "b\"",
        "\\",  "'c'",      "/* c */",  "/* open", "close */", "// {", "#",      "# d", "<<END",
        "END", "/*pralo-", "/*pralo+", "#pralo-", "#pralo+ ", "then", "fi",     "*",   " * m",
        "** ", "var",      "type",     "begin",   "end",      "|",    "&&",     "[",   "]",
        "<:",  ":>",       "(* c *)",  "If",      "VAR",      "f(",   "));",    "/*-", "/*+",
        "{ c", "c }",      "(* o",     "o *)",    "\"",       "'",    ":='",    "x:=", "' '",
    };
    std::mt19937 random(20261224);
    std::vector<std::string> all = templates;
    all.insert(all.end(), statement_templates.begin(), statement_templates.end());
    for (const std::string& tpl : all) {
        format_rules rules = rules_from(tpl);
        for (int round = 0; round < 300; ++round) {
            std::string input = random_lines(pieces, random, 8, 8);
            run_settings settings;
            settings.ends = round % 2 == 0 ? formatted_ends::trimmed : formatted_ends::as_built;
            if (round % 3 == 0) {
                settings.start_line = 3;
                settings.stop_line = 6;
            }
            SCOPED_TRACE(tpl + "\n---\n" + input + "---" + std::to_string(round));
            silent_console silent;
            run_console shown;
            std::string expected = formatted(rules, input, shown, settings);
            ASSERT_EQ(formatted(rules, input, silent, settings), expected);
            // Lines put together from several reads, whose ends lie outside the read buffer.
            ASSERT_EQ(formatted(rules, input, silent, settings, 1 + round % 13), expected);
        }
    }
}

// A random statement of up to `depth` levels, a line for each part: conditions with a body and
// an else, blocks, two statements in turn, and simple lines, which open or close brackets or go
// on. The words are those of several templates, so that each meets its own and the others'.
void add_statement(std::string& text, std::mt19937& random, int depth) {
    static const std::vector<std::string> simple = {
        "x;", "y := 1", "f(a,", "b);", "a |",  "c \\",     "s,",  "var", "t = 1;", "(",
        ")",  "do",     "type", "z",   "// c", "g(c, [d,", "e])", "'s'", "u <:v,", "w:>;",
    };
    static const std::vector<std::string> conditions = {"if (a)", "if a then", "IF (b)",
                                                        "while (b)", "for i do"};
    static const std::vector<std::string> elses = {"else", "Else", "else if (c)", "else if c then"};
    static const std::vector<std::string> opens = {"{", "begin", "{ x;", "f({"};
    static const std::vector<std::string> closes = {"}", "end", "end;", "};", "} else"};
    auto line = [&](const std::vector<std::string>& lines) {
        text += lines[random() % lines.size()] + "\n";
    };
    switch (depth > 0 ? random() % 5 : 0) {
        case 1:
            line(conditions);
            add_statement(text, random, depth - 1);
            if (random() % 2 == 0) {
                line(elses);
                add_statement(text, random, depth - 1);
            }
            break;
        case 2:
            line(opens);
            for (std::size_t count = random() % 4; count > 0; --count) {
                add_statement(text, random, depth - 1);
            }
            line(closes);
            break;
        case 3:
            add_statement(text, random, depth - 1);
            add_statement(text, random, depth - 1);
            break;
        default:
            line(simple);
    }
}

TEST(direct_lines, follow_statements_as_the_lines_that_wait_for_the_next) {
    std::mt19937 random(20270105);
    for (const std::string& tpl : statement_templates) {
        format_rules rules = rules_from(tpl);
        for (int round = 0; round < 400; ++round) {
            std::string input;
            add_statement(input, random, 5);
            SCOPED_TRACE(input);
            silent_console silent;
            run_console shown;
            ASSERT_EQ(formatted(rules, input, silent, {}), formatted(rules, input, shown, {}));
        }
    }
}

}  // namespace
}  // namespace pralo
