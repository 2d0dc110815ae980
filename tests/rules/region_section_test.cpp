#include <gtest/gtest.h>

#include "rules/print_rules.h"
#include "template_fixture.h"

namespace pralo {
namespace {

const std::string base = "DELIMITERS:\n;\n\n";

std::string regions_dump(const std::string& body) {
    auto outcome = testing::read_template_text(base + "REGIONS:\n" + body);
    EXPECT_FALSE(outcome.error) << outcome.error_text();
    std::string dump = describe_rules(outcome.rules);
    std::size_t at = dump.find("REGIONS:\n");
    return at == std::string::npos ? "" : dump.substr(at);
}

TEST(read_regions, reads_every_kind_with_its_options) {
    EXPECT_EQ(regions_dump("STRING \" \" ESCAPE \\ LINES\n"
                           "string ' ' doubled\n"
                           "# a comment line; fields are cut at blanks only\n"
                           "LINE # WORD\n"
                           "LINE //\n"
                           "BLOCK (* *) NESTS MIDDLE *\n"
                           "VERBATIM #\n"
                           "HEREDOC <<\n"
                           "ESCAPE \\\n"
                           "SWITCH #pralo\n"),
              "REGIONS:\n"
              "  string \"\\\"\" \"\\\"\" escape \"\\\\\" lines\n"
              "  string \"'\" \"'\" doubled\n"
              "  line \"#\" word\n"
              "  line \"//\"\n"
              "  block \"(*\" \"*)\" nests middle \"*\"\n"
              "  verbatim \"#\"\n"
              "  heredoc \"<<\"\n"
              "  escape \"\\\\\"\n"
              "  switch \"#pralo\"\n");
}

TEST(read_regions, a_template_without_the_section_shows_none) {
    auto outcome = testing::read_template_text(base + "GENERAL:\nAI 2\n");
    ASSERT_FALSE(outcome.error);
    EXPECT_FALSE(outcome.rules.regions.used);
    EXPECT_EQ(describe_rules(outcome.rules).find("REGIONS"), std::string::npos);
}

TEST(read_regions, names_the_line_of_each_mistake) {
    struct mistake {
        std::string body;
        std::string message;
    };
    const mistake cases[] = {
        {"QUOTE \" \"\n", "Invalid region kind on line: 5"},
        {"STRING \"\n", "Missing region token on line: 5"},
        {"LINE\n", "Missing region token on line: 5"},
        {"LINE // \n# fine\nBLOCK /*\n", "Missing region token on line: 7"},
        {"STRING ' ' NESTS\n", "Invalid region option on line: 5"},
        {"BLOCK /* */ MIDDLE\n", "Missing middle token on line: 5"},
        {"STRING ' ' MIDDLE *\n", "Invalid region option on line: 5"},
        {"LINE -- LINES\n", "Invalid region option on line: 5"},
        {"VERBATIM # WORD\n", "Invalid region option on line: 5"},
        {"SWITCH /*pralo extra\n", "Invalid region option on line: 5"},
        {"STRING ' ' ESCAPE\n", "Invalid escape character on line: 5"},
        {"STRING ' ' ESCAPE ab\n", "Invalid escape character on line: 5"},
        {"ESCAPE \\\\\n", "Invalid escape character on line: 5"},
    };
    for (const mistake& c : cases) {
        auto outcome = testing::read_template_text(base + "REGIONS:\n" + c.body);
        EXPECT_EQ(outcome.error_text(), c.message) << c.body;
        EXPECT_FALSE(outcome.rules.regions.used) << c.body;
    }
    auto missing = testing::read_template_text(base + "REGIONS:\n\n");
    EXPECT_EQ(missing.error_text(), "Regions not found");
}

TEST(read_regions, a_second_section_replaces_the_first) {
    EXPECT_EQ(regions_dump("LINE //\n\nREGIONS:\nLINE --\n"), "REGIONS:\n  line \"--\"\n");
}

}  // namespace
}  // namespace pralo
