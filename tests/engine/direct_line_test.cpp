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
    };
    // With lines inside a comment that stand under its text or under its middle.
    const std::vector<std::string> pieces = {
        "{",    "}",   "(",     ")",    ";",        ",",        " ",        "   ",
        "\t",   "if",  "else",  "case", "x",        "do",       "done",     "\"a{\"",
        "\"a",  "b\"", "\\",    "'c'",  "/* c */",  "/* open",  "close */", "// {",
        "#",    "# d", "<<END", "END",  "/*pralo-", "/*pralo+", "#pralo-",  "#pralo+ ",
        "then", "fi",  "*",     " * m", "** ",
    };
    std::mt19937 random(20261224);
    for (const std::string& tpl : templates) {
        format_rules rules = rules_from(tpl);
        for (int round = 0; round < 300; ++round) {
            std::string input = random_lines(pieces, random, 8, 8);
            run_settings settings;
            settings.ends = round % 2 == 0 ? formatted_ends::trimmed : formatted_ends::as_built;
            if (round % 3 == 0) {
                settings.start_line = 3;
                settings.stop_line = 6;
            }
            SCOPED_TRACE(input);
            silent_console silent;
            run_console shown;
            std::string expected = formatted(rules, input, shown, settings);
            ASSERT_EQ(formatted(rules, input, silent, settings), expected);
            // Lines put together from several reads, whose ends lie outside the read buffer.
            ASSERT_EQ(formatted(rules, input, silent, settings, 1 + round % 13), expected);
        }
    }
}

}  // namespace
}  // namespace pralo
