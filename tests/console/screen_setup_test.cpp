#include "console/screen_setup.h"

#include <gtest/gtest.h>

#include "console/screen.h"
#include "support/temporary_folder.h"

namespace pralo {
namespace {

// '#' stands for the full block, '~' for the double line.
std::string picture(std::string row) {
    for (char& c : row) {
        c = c == '#' ? '\xdb' : c == '~' ? '\xcd' : c;
    }
    return row;
}

const std::vector<std::string> first_start = {
    "############################################################################### ",
    "# PRALO - Programmable Rule-driven Layout Organizer  Version 1.1              # ",
    "# Written by the PRALO team                                                   # ",
    "#~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~# ",
    "# Source   File :                                                             # ",
    "# Template File :                                                             # ",
    "# Output   File :                                                             # ",
    "#                                                                             # ",
    "# Start  Line   : 1                                                           # ",
    "# Stop   Line   : 9999                                                        # ",
    "# Start  Indent : 0                                                           # ",
    "#~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~# ",
    "# Percent Completed:    0       Elapsed Time:     0 Seconds     <^Q> = Abort  # ",
    "############################################################################### ",
    "#  F1: List Directory     F2: Rename     F3: Copy     F4: Delete    F5: View  # ",
    "#~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~# ",
    "#                                                                             # ",
    "#                                                                             # ",
    "#                                                                             # ",
    "#                                                                             # ",
    "#                                                                             # ",
    "#                                                                             # ",
    "# Unable to find \"PRALO.DAT\"                                                  # ",
    "# Enter filenames then press <ESC> to initiate formatting...                  # ",
    "############################################################################### ",
};

class screen_setup_test : public ::testing::Test {
  protected:
    setup_result set_up(const std::vector<std::string>& arguments, video_config video = {}) {
        return screen_setup(screen, video, arguments, fields, folder.file("pralo.dat"));
    }
    temporary_folder folder;
    screen_model screen;
    field_texts fields;
};

TEST_F(screen_setup_test, a_first_start_draws_the_whole_screen_with_empty_names) {
    setup_result result = set_up({});
    EXPECT_EQ(result.outcome, setup_outcome::drawn);
    EXPECT_EQ(result.frame_colour, 2);
    EXPECT_EQ(screen.mode(), video_mode::colour_text);
    for (int row = 1; row <= screen_rows; ++row) {
        EXPECT_EQ(screen.row_text(row), picture(first_start[static_cast<std::size_t>(row - 1)]))
            << "row " << row;
    }
}

TEST_F(screen_setup_test, draws_each_part_in_its_colours) {
    set_up({});
    struct expected_cell {
        int row, column;
        screen_cell cell;
    };
    const expected_cell cells[] = {
        {1, 1, {219, 2, 2}},   {14, 40, {219, 2, 2}}, {9, 79, {219, 2, 2}},  {4, 2, {205, 15, 2}},
        {2, 3, {'P', 15, 0}},  {5, 3, {'S', 15, 0}},  {7, 3, {'O', 2, 0}},   {9, 19, {'1', 15, 0}},
        {13, 3, {'P', 15, 0}}, {15, 4, {'F', 15, 0}}, {24, 3, {'E', 15, 0}}, {8, 40, {' ', 5, 0}},
        {25, 80, {' ', 5, 0}},
    };
    for (const expected_cell& expected : cells) {
        EXPECT_EQ(screen.cell(expected.row, expected.column), expected.cell)
            << expected.row << "," << expected.column;
    }
}

TEST_F(screen_setup_test, a_colour_and_two_names_keep_the_loaded_output_name) {
    folder.write("pralo.dat", "1 old.c\n2 old.tpl\n3 old.out\n");
    setup_result result = set_up({"4", "prog.c", "c.tpl"});
    EXPECT_EQ(result.frame_colour, 4);
    EXPECT_EQ(screen.cell(1, 1), (screen_cell{219, 4, 4}));
    EXPECT_EQ(screen.cell(7, 3), (screen_cell{'O', 4, 0}));
    EXPECT_EQ(screen.row_text(5).substr(2, 24), "Source   File : prog.c  ");
    EXPECT_EQ(screen.row_text(6).substr(2, 24), "Template File : c.tpl   ");
    EXPECT_EQ(screen.row_text(7).substr(2, 24), "Output   File : old.out ");
    EXPECT_EQ(screen.row_text(23).substr(2, 30), std::string(30, ' '));
    EXPECT_EQ(fields.output_name, "old.out");
}

TEST_F(screen_setup_test, a_long_name_shows_its_end_inside_the_frame) {
    std::string name = std::string(40, 'a') + std::string(58, 'z');
    set_up({name});
    EXPECT_EQ(screen.row_text(5).substr(18, 60), std::string(58, 'z') + "  ");
    EXPECT_EQ(screen.cell(5, 79).character, 219);
    EXPECT_EQ(screen.row_text(6).substr(2, 16), "Template File : ");
    EXPECT_EQ(fields.source_name, name);
}

TEST_F(screen_setup_test, fewer_than_16_colours_choose_the_monochrome_mode) {
    set_up({}, video_config{25, 80, 8});
    EXPECT_EQ(screen.mode(), video_mode::monochrome_text);
    EXPECT_EQ(screen.cell(8, 40), (screen_cell{' ', 7, 0}));
    EXPECT_EQ(screen.cell(1, 1), (screen_cell{219, 2, 2}));
}

TEST_F(screen_setup_test, a_24_row_display_is_drawn_in_full) {
    EXPECT_EQ(set_up({}, video_config{24, 120, 256}).outcome, setup_outcome::drawn);
    EXPECT_EQ(screen.row_text(24), picture(first_start[23]));
}

TEST_F(screen_setup_test, a_display_too_small_gets_only_its_reason) {
    struct small_case {
        video_config video;
        setup_outcome outcome;
        std::string reason;
    };
    const small_case cases[] = {
        {{25, 79, 256}, setup_outcome::too_narrow, "PRALO requires 80 column display."},
        {{23, 80, 256}, setup_outcome::too_short, "PRALO requires 24 row display."},
    };
    for (const small_case& small : cases) {
        screen_model fresh;
        field_texts untouched;
        untouched.source_name = "kept";
        setup_result result =
            screen_setup(fresh, small.video, {"x.c"}, untouched, folder.file("pralo.dat"));
        EXPECT_EQ(result.outcome, small.outcome);
        EXPECT_EQ(fresh.row_text(1).substr(0, small.reason.size()), small.reason);
        EXPECT_EQ(fresh.position(), (text_position{2, 1}));
        EXPECT_EQ(fresh.mode(), video_mode::start_up);
        for (int row = 2; row <= screen_rows; ++row) {
            EXPECT_EQ(fresh.row_text(row), std::string(80, ' '));
        }
        EXPECT_EQ(untouched.source_name, "kept");
    }
}

struct arguments_case {
    const char* name;
    std::vector<std::string> arguments;
    std::int32_t frame_colour;
    const char* source;
    const char* template_name;
    const char* output;
};

void PrintTo(const arguments_case& c, std::ostream* out) {
    *out << "arguments:";
    for (const std::string& argument : c.arguments) {
        *out << " \"" << argument << "\"";
    }
}

class take_arguments_test : public ::testing::TestWithParam<arguments_case> {};

TEST_P(take_arguments_test, sets_the_colour_and_the_names_given) {
    field_texts fields;
    fields.source_name = "S0";
    fields.template_name = "T0";
    fields.output_name = "O0";
    std::int32_t frame_colour = 2;
    take_arguments(GetParam().arguments, fields, frame_colour);
    EXPECT_EQ(frame_colour, GetParam().frame_colour);
    EXPECT_EQ(fields.source_name, GetParam().source);
    EXPECT_EQ(fields.template_name, GetParam().template_name);
    EXPECT_EQ(fields.output_name, GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(
    table, take_arguments_test,
    ::testing::Values(
        arguments_case{"none", {}, 2, "S0", "T0", "O0"},
        arguments_case{"a_source", {"s"}, 2, "s", "T0", "O0"},
        arguments_case{"a_source_and_a_template", {"s", "t"}, 2, "s", "t", "O0"},
        arguments_case{"all_names_and_one_more", {"s", "t", "o", "extra"}, 2, "s", "t", "o"},
        arguments_case{"a_colour_alone", {"12"}, 12, "S0", "T0", "O0"},
        arguments_case{"a_colour_with_letters", {"7abc", "s"}, 7, "s", "T0", "O0"},
        arguments_case{"a_colour_and_two_names", {"4", "s", "t"}, 4, "s", "t", "O0"},
        arguments_case{
            "a_colour_all_names_and_one_more", {"1", "s", "t", "o", "extra"}, 1, "s", "t", "o"},
        arguments_case{"a_negative_number_is_a_name", {"-3", "t"}, 2, "-3", "t", "O0"},
        arguments_case{"an_empty_first_argument", {"", "t"}, 2, "", "t", "O0"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pralo
