#include "console/entry_form.h"

#include <gtest/gtest.h>

#include "console/output_file.h"
#include "console/screen.h"
#include "support/memory_files.h"

namespace pralo {
namespace {

class entry_form_test : public ::testing::Test {
  protected:
    void SetUp() override {
        files.add("a.c", "int a;\n");
        files.add("c.tpl", "DELIMITERS\n");
        fields.source_name = "a.c";
        fields.template_name = "c.tpl";
        fields.output_name = "out.c";
    }

    form_end run_form() { return entry_form(console, fields, results, "pralo.dat"); }

    // Runs the form until the script's Ctrl-Q.
    void edit(const std::function<void()>& script) {
        script();
        keys.press(key::ctrl_q);
        ASSERT_EQ(run_form(), form_end::user_interrupt);
    }

    // The messages of the area, oldest first, without the empty rows above them.
    std::vector<std::string> messages() const {
        std::vector<std::string> shown;
        for (int row = 17; row <= 24; ++row) {
            std::string text = screen.row_text(row).substr(2, 76);
            text.erase(text.find_last_not_of(' ') + 1);
            if (!text.empty() || !shown.empty()) {
                shown.push_back(text);
            }
        }
        return shown;
    }

    // Field text on a form row, as shown.
    std::string field_row(int row) const {
        std::string text = screen.row_text(row + 4).substr(18, 59);
        return text.erase(text.find_last_not_of(' ') + 1);
    }

    text_position cursor() const { return screen.position(); }

    screen_model screen;
    scripted_keyboard keys;
    memory_files files;
    console_context console{screen, keys, files};
    field_texts fields;
    form_results results;
};

TEST_F(entry_form_test, starts_at_the_end_of_the_source_field_in_the_form_window) {
    edit([] {});
    EXPECT_EQ(screen.window(), form_window);
    EXPECT_EQ(cursor(), (text_position{1, 20}));
}

TEST_F(entry_form_test, moves_between_fields_by_the_key_table) {
    struct move_case {
        std::vector<int> keys;
        text_position where;
    };
    const move_case cases[] = {
        {{0, scan::up}, {7, 18}},
        {{key::tab, key::tab, key::tab}, {5, 18}},
        {{key::tab, key::tab, key::tab, 0, scan::up}, {3, 22}},
        {{0, scan::up, 0, scan::down}, {1, 20}},
        {{0, scan::up, key::tab}, {1, 20}},
        {{key::enter, key::line_feed}, {3, 22}},
        {{key::tab, key::tab, key::tab, key::tab, key::tab, key::tab}, {1, 20}},
        {{0, scan::up, 0, scan::up, 0, scan::up, 0, scan::up}, {3, 22}},
        {{0, scan::right, 0, scan::f6, key::ctrl_a + 1}, {1, 20}},
    };
    for (const move_case& move : cases) {
        screen_model fresh;
        scripted_keyboard script;
        console_context context{fresh, script, files};
        for (int code : move.keys) {
            script.press(code);
        }
        script.press(key::ctrl_q);
        form_results unused;
        ASSERT_EQ(entry_form(context, fields, unused, "pralo.dat"), form_end::user_interrupt);
        EXPECT_EQ(fresh.position(), move.where) << ::testing::PrintToString(move.keys);
    }
}

TEST_F(entry_form_test, typing_appends_and_backspace_or_left_removes_the_last_character) {
    edit([this] {
        keys.type("pp x");
        keys.press(key::backspace);
        keys.press_extended(scan::left);
        keys.type("!");
    });
    EXPECT_EQ(fields.source_name, "a.cp!");
    EXPECT_EQ(field_row(1), "a.cp!");
    EXPECT_EQ(cursor(), (text_position{1, 22}));
}

TEST_F(entry_form_test, backspace_and_left_in_an_empty_field_do_nothing) {
    fields.source_name.clear();
    edit([this] {
        keys.press(key::backspace);
        keys.press_extended(scan::left);
    });
    EXPECT_EQ(fields.source_name, "");
    EXPECT_EQ(cursor(), (text_position{1, 17}));
}

TEST_F(entry_form_test, typing_into_a_full_field_does_nothing) {
    fields.start_line_text = std::string(number_capacity, '1');
    edit([this] {
        for (int i = 0; i < 3; ++i) {
            keys.press(key::tab);
        }
        keys.type("23");
    });
    EXPECT_EQ(fields.start_line_text, std::string(number_capacity, '1'));
}

TEST_F(entry_form_test, a_long_field_shows_its_end_with_the_cursor_after_it) {
    fields.source_name = std::string(50, 'a') + std::string(8, 'b');
    edit([this] { keys.type("cd"); });
    EXPECT_EQ(field_row(1), std::string(48, 'a') + "bbbbbbbbcd");
    EXPECT_EQ(cursor(), (text_position{1, 75}));
    EXPECT_EQ(screen.cell(5, 79).character, ' ') << "the frame column is left alone";
}

TEST_F(entry_form_test, a_complete_form_opens_the_files_stores_the_numbers_and_saves_names) {
    fields.start_line_text = "12abc";
    fields.stop_line_text = "40000";
    fields.start_indent_text = "59";
    keys.press(key::escape);
    ASSERT_EQ(run_form(), form_end::complete);
    EXPECT_TRUE(results.source_file);
    EXPECT_TRUE(results.template_file);
    ASSERT_TRUE(results.output_file);
    EXPECT_EQ(results.temporary_output, named_output);
    EXPECT_EQ(results.start_line, 12);
    EXPECT_EQ(results.stop_line, 40000);
    EXPECT_EQ(results.start_indent, 59);
    EXPECT_EQ(files.content("pralo.dat"), "1 a.c\n2 c.tpl\n3 out.c\n");
    EXPECT_EQ(files.content("out.c"), "");
}

TEST_F(entry_form_test, ctrl_a_also_starts_the_validation) {
    keys.press(key::ctrl_a);
    EXPECT_EQ(run_form(), form_end::complete);
}

TEST_F(entry_form_test, a_source_that_cannot_be_opened_stops_the_pass_there) {
    fields.source_name = "missing.c";
    fields.start_line_text = "0";
    edit([this] { keys.press(key::escape); });
    std::string expected = "Can not open file: missing.c";
    expected.resize(75, ' ');
    EXPECT_EQ(screen.row_text(24).substr(2, 76), expected + " ");
    EXPECT_EQ(messages().size(), 1U);
    EXPECT_FALSE(files.exists("out.c"));
    EXPECT_FALSE(results.template_file);
    EXPECT_EQ(cursor(), (text_position{1, 26}));
}

TEST_F(entry_form_test, a_template_that_cannot_be_opened_is_reported_the_same_way) {
    files.refuse_open("c.tpl");
    edit([this] { keys.press(key::escape); });
    EXPECT_EQ(messages(), std::vector<std::string>{"Can not open file: c.tpl"});
    EXPECT_TRUE(results.source_file);
    EXPECT_EQ(cursor(), (text_position{2, 22}));
}

TEST_F(entry_form_test, an_empty_source_still_opens_the_template_and_creates_a_temporary_output) {
    fields.source_name.clear();
    fields.output_name.clear();
    edit([this] { keys.press(key::escape); });
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "RANGE values plus SOURCE and TEMPLATE file names required"});
    EXPECT_TRUE(results.template_file);
    EXPECT_EQ(results.temporary_output, temporary);
    EXPECT_TRUE(is_temporary_name(fields.output_name));
    // The temporary output is being written, but takes no name before the run ends.
    EXPECT_EQ(files.pending_count(), 1);
    EXPECT_FALSE(files.exists(fields.output_name));
    EXPECT_EQ(cursor(), (text_position{1, 17}));
}

TEST_F(entry_form_test, range_and_indent_errors_have_their_messages_in_order) {
    struct number_case {
        const char* start;
        const char* stop;
        const char* indent;
        std::vector<std::string> messages;
    };
    const std::string required = "RANGE values plus SOURCE and TEMPLATE file names required";
    const std::string range = "Invalid values for Start and/or Stop";
    const std::string indent = "Start Indent out of range";
    const number_case cases[] = {
        {"5", "3", "0", {range, required}},
        {"0", "9999", "0", {range, required}},
        {"1", "2147483648", "0", {range, required}},
        {"1", "1", "60", {indent, required}},
        {"1", "9999", "-1", {indent, required}},
        {"-1", "9999", "65536", {range, indent, required}},
    };
    for (const number_case& numbers : cases) {
        screen_model fresh;
        scripted_keyboard script;
        memory_files disk;
        disk.add("a.c", "");
        disk.add("c.tpl", "");
        console_context context{fresh, script, disk};
        fields.start_line_text = numbers.start;
        fields.stop_line_text = numbers.stop;
        fields.start_indent_text = numbers.indent;
        script.press(key::escape);
        script.press(key::ctrl_q);
        form_results unused;
        ASSERT_EQ(entry_form(context, fields, unused, "pralo.dat"), form_end::user_interrupt);
        std::swap(screen, fresh);
        EXPECT_EQ(messages(), numbers.messages) << numbers.start << " " << numbers.stop;
    }
}

TEST_F(entry_form_test, the_largest_line_numbers_are_valid) {
    fields.start_line_text = "2147483647";
    fields.stop_line_text = "2147483647";
    keys.press(key::escape);
    ASSERT_EQ(run_form(), form_end::complete);
    EXPECT_EQ(results.start_line, 2147483647);
}

TEST_F(entry_form_test, correcting_the_indent_completes_the_form) {
    fields.start_indent_text = "60";
    keys.press(key::escape);
    keys.press(key::backspace);
    keys.press(key::backspace);
    keys.type("10");
    keys.press(key::escape);
    ASSERT_EQ(run_form(), form_end::complete);
    EXPECT_EQ(results.start_indent, 10);
    EXPECT_EQ(keys.keys_left(), 0U);
}

TEST_F(entry_form_test, a_field_already_valid_is_not_examined_again) {
    fields.start_indent_text = "60";
    keys.press(key::escape);
    // Back to Source: the cursor went to Start Indent, the first field not yet valid.
    keys.press(key::tab);
    keys.type("x");
    for (int i = 0; i < 3; ++i) {
        keys.press(key::tab);
    }
    keys.type("99");
    keys.press(key::tab);
    keys.press(key::tab);
    keys.press(key::backspace);
    keys.press(key::backspace);
    keys.type("1");
    keys.press(key::escape);
    ASSERT_EQ(run_form(), form_end::complete);
    EXPECT_EQ(fields.source_name, "a.cx");
    EXPECT_EQ(fields.start_line_text, "199");
    EXPECT_TRUE(results.source_file);
    EXPECT_EQ(results.start_line, 1);
    EXPECT_EQ(results.start_indent, 1);
    EXPECT_EQ(messages().back(), "RANGE values plus SOURCE and TEMPLATE file names required");
}

TEST_F(entry_form_test, an_output_file_that_cannot_be_created_ends_the_form) {
    files.refuse_create("out.c");
    keys.press(key::escape);
    EXPECT_EQ(run_form(), form_end::output_failed);
    EXPECT_EQ(messages(), (std::vector<std::string>{"Unable to open output file out.c !!",
                                                    "Can not open file: out.c"}));
    EXPECT_FALSE(files.exists("pralo.dat"));
}

TEST_F(entry_form_test, refusing_to_overwrite_the_output_ends_the_form) {
    files.add("out.c", "kept");
    keys.press(key::escape);
    keys.press('n');
    EXPECT_EQ(run_form(), form_end::output_failed);
    EXPECT_EQ(messages().back(), "Can not open file: out.c");
    EXPECT_EQ(files.content("out.c"), "kept");
}

TEST_F(entry_form_test, a_utility_key_returns_the_cursor_to_its_place) {
    files.add("gone.txt", "");
    edit([this] {
        keys.press(key::tab);
        keys.press_extended(scan::f4);
        keys.type("gone.txt\r");
    });
    EXPECT_FALSE(files.exists("gone.txt"));
    EXPECT_EQ(screen.window(), form_window);
    EXPECT_EQ(cursor(), (text_position{2, 22}));
}

TEST(form_number, reads_a_signed_decimal_prefix) {
    EXPECT_EQ(form_number("12abc"), 12);
    EXPECT_EQ(form_number(" \t-7"), -7);
    EXPECT_EQ(form_number("+3"), 3);
    EXPECT_EQ(form_number("abc"), 0);
    EXPECT_EQ(form_number(""), 0);
    EXPECT_EQ(form_number("99999999999999999999999"), INT64_MAX);
}

}  // namespace
}  // namespace pralo
