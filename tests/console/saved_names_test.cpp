#include "console/saved_names.h"

#include <gtest/gtest.h>

#include "temporary_folder.h"

namespace pralo {
namespace {

struct load_case {
    const char* file;
    const char* source;
    const char* template_name;
    const char* output;
};

void PrintTo(const load_case& c, std::ostream* out) {
    *out << ::testing::PrintToString(std::string(c.file));
}

class saved_names_load : public ::testing::TestWithParam<load_case> {};

TEST_P(saved_names_load, takes_each_name_from_the_line_of_its_digit) {
    temporary_folder folder;
    std::string path = folder.write("pralo.dat", GetParam().file);
    field_texts fields;
    fields.source_name = "old";
    fields.output_name = "old";
    message_log log;
    EXPECT_TRUE(load_saved_names(fields, path, log));
    EXPECT_EQ(fields.source_name, GetParam().source);
    EXPECT_EQ(fields.template_name, GetParam().template_name);
    EXPECT_EQ(fields.output_name, GetParam().output);
    EXPECT_TRUE(log.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(cases, saved_names_load,
                         ::testing::Values(load_case{"1 a.txt\n2 b.txt\n", "a.txt", "b.txt", ""},
                                           load_case{"1 s\r\n2 t\r\n3 o\r\n", "s", "t", "o"},
                                           load_case{"1\n2 t\n", "", "t", ""},
                                           load_case{"1 \n", "", "", ""},
                                           load_case{"   1 x.c\n", "x.c", "", ""},
                                           load_case{"1 first\n1 second\n", "second", "", ""},
                                           load_case{"# note\n4 four\n3 out", "", "", "out"},
                                           load_case{"", "", "", ""}));

TEST(saved_names_load, a_missing_file_empties_the_names_and_says_so) {
    temporary_folder folder;
    field_texts fields;
    fields.source_name = "s";
    fields.template_name = "t";
    fields.output_name = "o";
    message_log log;
    EXPECT_FALSE(load_saved_names(fields, folder.file("pralo.dat"), log));
    EXPECT_EQ(fields.source_name, "");
    EXPECT_EQ(fields.template_name, "");
    EXPECT_EQ(fields.output_name, "");
    EXPECT_EQ(log.messages, std::vector<std::string>{"Unable to find \"PRALO.DAT\""});
}

TEST(saved_names_load, a_name_longer_than_a_field_is_cut_to_its_capacity) {
    temporary_folder folder;
    std::string path = folder.write("pralo.dat", "1 " + std::string(300, 'n') + "\n");
    field_texts fields;
    message_log log;
    load_saved_names(fields, path, log);
    EXPECT_EQ(fields.source_name, std::string(name_capacity, 'n'));
}

}  // namespace
}  // namespace pralo
