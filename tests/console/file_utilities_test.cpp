#include "console/file_utilities.h"

#include <gtest/gtest.h>

#include "console/screen.h"
#include "support/memory_files.h"

namespace pralo {
namespace {

class file_utilities_test : public ::testing::Test {
  protected:
    // The message area's rows, 17 to 24, with trailing blanks removed.
    std::vector<std::string> area() const {
        std::vector<std::string> rows;
        for (int row = 17; row <= 24; ++row) {
            std::string text = screen.row_text(row).substr(2, 76);
            rows.push_back(text.erase(text.find_last_not_of(' ') + 1));
        }
        return rows;
    }
    std::string newest() const { return area().back(); }

    // Keeps the area as it was each time a key is taken.
    class paging_keyboard : public keyboard {
      public:
        paging_keyboard(file_utilities_test& test) : test_(test) {}
        int get_key() override {
            pages.push_back(test_.area());
            return test_.keys.get_key();
        }
        bool key_waiting() override { return test_.keys.key_waiting(); }
        std::vector<std::vector<std::string>> pages;

      private:
        file_utilities_test& test_;
    };

    screen_model screen;
    scripted_keyboard keys;
    memory_files files;
    console_context console{screen, keys, files};
};

TEST_F(file_utilities_test, rename_moves_a_file_to_a_free_name) {
    files.add("a.txt", "text");
    keys.type("a.txt\rb.txt\r");
    rename_file(console);
    EXPECT_EQ(files.content("b.txt"), "text");
    EXPECT_FALSE(files.exists("a.txt"));
    EXPECT_EQ(area()[6], "Rename File : a.txt");
    EXPECT_EQ(area()[7], "Rename To   : b.txt");
}

TEST_F(file_utilities_test, rename_and_copy_onto_an_existing_name_change_nothing) {
    files.add("a.txt", "one");
    files.add("b.txt", "two");
    keys.type("a.txt\rb.txt\r");
    rename_file(console);
    EXPECT_EQ(newest(), "File already exist !");
    keys.type("a.txt\rb.txt\r");
    copy_file(console);
    EXPECT_EQ(newest(), "File already exist !");
    EXPECT_EQ(files.content("a.txt"), "one");
    EXPECT_EQ(files.content("b.txt"), "two");
}

TEST_F(file_utilities_test, a_name_that_does_not_exist_ends_each_utility_at_once) {
    using utility = void (*)(console_context&);
    for (utility run :
         {utility{rename_file}, utility{copy_file}, utility{delete_file}, utility{view_file}}) {
        keys.type("nothing\r");
        run(console);
        EXPECT_EQ(newest(), "Can not find file!");
        EXPECT_EQ(keys.keys_left(), 0U);
    }
    EXPECT_TRUE(screen.wrapping_on());
}

TEST_F(file_utilities_test, refused_renames_and_deletions_are_reported) {
    files.add("a.txt", "");
    files.refuse_rename("a.txt");
    files.refuse_remove("a.txt");
    keys.type("a.txt\rb.txt\r");
    rename_file(console);
    EXPECT_EQ(newest(), "Could not rename file.");
    keys.type("a.txt\r");
    delete_file(console);
    EXPECT_EQ(newest(), "Could not delete file!");
    EXPECT_TRUE(files.exists("a.txt"));
}

TEST_F(file_utilities_test, delete_removes_the_file_without_asking) {
    files.add("a.txt", "");
    keys.type("a.txt\r");
    delete_file(console);
    EXPECT_FALSE(files.exists("a.txt"));
    EXPECT_EQ(newest(), "Delete File : a.txt");
}

TEST_F(file_utilities_test, copy_makes_an_exact_copy) {
    std::string content = "line 1\r\nline 2\n\x01\xff";
    files.add("a.txt", content);
    keys.type("a.txt\rb.txt\r");
    copy_file(console);
    EXPECT_EQ(files.content("b.txt"), content);
    EXPECT_EQ(newest(), "Copy To     : b.txt");
}

TEST_F(file_utilities_test, a_failed_copy_says_so_and_leaves_no_part_behind) {
    files.add("a.txt", std::string(100, 'x'));
    files.add("locked.txt", "");
    files.refuse_open("locked.txt");
    files.refuse_create("denied.txt");
    files.fail_writes_after("full.txt", 10);
    keys.type("locked.txt\rb.txt\r");
    copy_file(console);
    EXPECT_EQ(newest(), "Can not open file: locked.txt");
    keys.type("a.txt\rdenied.txt\r");
    copy_file(console);
    EXPECT_EQ(newest(), "Can not create file: denied.txt");
    keys.type("a.txt\rfull.txt\r");
    copy_file(console);
    EXPECT_EQ(newest(), "Could not copy file: full.txt");
    EXPECT_EQ(files.names(), (std::vector<std::string>{"a.txt", "locked.txt"}));
}

TEST_F(file_utilities_test, view_shows_a_14_line_file_in_two_pages) {
    std::string text;
    for (int line = 1; line <= 14; ++line) {
        text += "line " + std::to_string(line) + "\r\n";
    }
    files.add("f.txt", text);
    paging_keyboard pager(*this);
    console_context paged{screen, pager, files};
    keys.type("f.txt\r");
    keys.press('x');
    keys.press('x');
    view_file(paged);
    ASSERT_EQ(pager.pages.size(), 8U);
    const std::string prompt = "Press any key to continue or <ESC> to quit ...";
    std::vector<std::string> first = pager.pages[6];
    EXPECT_EQ(first, (std::vector<std::string>{"line 1", "line 2", "line 3", "line 4", "line 5",
                                               "line 6", "line 7", prompt}));
    std::vector<std::string> second = pager.pages[7];
    EXPECT_EQ(second, (std::vector<std::string>{"line 8", "line 9", "line 10", "line 11", "line 12",
                                                "line 13", "line 14", prompt}));
    EXPECT_EQ(keys.keys_left(), 0U);
    EXPECT_TRUE(screen.wrapping_on());
}

TEST_F(file_utilities_test, escape_at_the_first_pause_stops_the_view) {
    std::string text;
    for (int line = 1; line <= 14; ++line) {
        text += "line " + std::to_string(line) + "\n";
    }
    files.add("f.txt", text);
    keys.type("f.txt\r");
    keys.press(key::escape);
    view_file(console);
    EXPECT_EQ(area()[6], "line 7");
    EXPECT_EQ(newest(), "") << "the prompt is cleared";
    EXPECT_EQ(keys.keys_left(), 0U);
    EXPECT_TRUE(screen.wrapping_on());
}

TEST_F(file_utilities_test, the_prompt_after_a_last_full_page_is_cleared) {
    std::string text;
    for (int line = 1; line <= 7; ++line) {
        text += "line " + std::to_string(line) + "\n";
    }
    files.add("f.txt", text);
    keys.type("f.txt\r");
    keys.press('x');
    view_file(console);
    EXPECT_EQ(area()[6], "line 7");
    EXPECT_EQ(newest(), "");
    EXPECT_EQ(keys.keys_left(), 0U);
}

TEST_F(file_utilities_test, view_expands_tabs_to_the_next_multiple_of_eight) {
    files.add("f.txt", "\tone\nab\tc\t\td\n1234567\t8\n12345678\t9\n");
    keys.type("f.txt\r");
    view_file(console);
    std::vector<std::string> rows = area();
    EXPECT_EQ(rows[3], "        one");
    EXPECT_EQ(rows[4], "ab      c               d");
    EXPECT_EQ(rows[5], "1234567 8");
    EXPECT_EQ(rows[6], "12345678        9");
}

TEST_F(file_utilities_test, expanded_tabs_count_toward_the_piece_length) {
    files.add("f.txt", std::string(16, '\t') + std::string(10, 'a') + "b\n");
    keys.type("f.txt\r");
    view_file(console);
    // 128 blanks and 3 letters make the first piece; the rest is written over it.
    EXPECT_EQ(area()[6], std::string(7, 'a') + "b");
    EXPECT_EQ(area()[7], "");
}

TEST_F(file_utilities_test, view_cuts_long_lines_into_pieces_and_shows_the_last_line_once) {
    files.add("f.txt", std::string(131, 'a') + std::string(9, 'b') + "\nend\n");
    keys.type("f.txt\r");
    view_file(console);
    std::vector<std::string> rows = area();
    // The first piece has no line end: the second is written over it on the same row, after
    // the two blanks that end each message.
    EXPECT_EQ(rows[5], std::string(9, 'b') + std::string(65, 'a'));
    EXPECT_EQ(rows[6], "end");
    EXPECT_EQ(rows[7], "");
}

TEST_F(file_utilities_test, a_file_that_cannot_be_opened_for_viewing_is_reported) {
    files.add("f.txt", "x\n");
    files.refuse_open("f.txt");
    keys.type("f.txt\r");
    view_file(console);
    EXPECT_EQ(newest(), "Can not open file: f.txt");
    EXPECT_TRUE(screen.wrapping_on());
}

std::vector<std::string> numbered(int count) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) {
        names.push_back("F" + std::to_string(i));
    }
    return names;
}

std::string row_of(std::initializer_list<const char*> names) {
    std::string row;
    for (const char* name : names) {
        std::string cell = name;
        cell.resize(13, ' ');
        row += cell;
    }
    return row.erase(row.find_last_not_of(' ') + 1);
}

TEST_F(file_utilities_test, three_files_are_listed_with_the_first_found_last) {
    files.add("A", "");
    files.add("B", "");
    files.add("C", "");
    list_directory(console);
    EXPECT_EQ(newest(), row_of({"B", "C", "A"}));
    EXPECT_EQ(area()[6], "");
}

TEST_F(file_utilities_test, six_files_give_a_full_row_and_the_first_name_alone) {
    for (const std::string& name : numbered(6)) {
        files.add(name, "");
    }
    list_directory(console);
    EXPECT_EQ(area()[6], row_of({"F2", "F3", "F4", "F5", "F6"}));
    EXPECT_EQ(area()[7], "F1");
}

TEST_F(file_utilities_test, thirty_six_files_give_a_full_page_a_pause_and_the_first_name) {
    for (const std::string& name : numbered(36)) {
        files.add(name, "");
    }
    paging_keyboard pager(*this);
    console_context paged{screen, pager, files};
    keys.press('x');
    list_directory(paged);
    ASSERT_EQ(pager.pages.size(), 1U);
    std::vector<std::string> page = pager.pages[0];
    EXPECT_EQ(page[0], row_of({"F2", "F3", "F4", "F5", "F6"}));
    EXPECT_EQ(page[6], row_of({"F32", "F33", "F34", "F35", "F36"}));
    EXPECT_EQ(page[7], "Press any key to continue ...");
    EXPECT_EQ(newest(), "F1");
    EXPECT_EQ(keys.keys_left(), 0U);
}

TEST_F(file_utilities_test, an_empty_or_unreadable_directory_is_reported_in_red) {
    list_directory(console);
    EXPECT_EQ(newest(), "Can not read directory !");
    EXPECT_EQ(screen.cell(24, 3), (screen_cell{'C', 4, 0}));
    files.add("A", "");
    files.unreadable_directory();
    list_directory(console);
    EXPECT_EQ(area()[6], "Can not read directory !");
    EXPECT_EQ(newest(), "Can not read directory !");
}

TEST(directory_rows, long_names_take_the_columns_they_need_and_stay_whole) {
    std::string thirteen(13, 'm');
    std::string wide(70, 'w');
    std::string huge(160, 'h');
    std::vector<std::string> rows = directory_rows({"a", thirteen, "b", "c", "d", wide, huge, "e"});
    ASSERT_EQ(rows.size(), 7U);
    EXPECT_EQ(rows[0], "a            " + thirteen + std::string(13, ' ') + "b            " +
                           "c            ");
    EXPECT_EQ(rows[1], "d            ");
    EXPECT_EQ(rows[2], wide);
    EXPECT_EQ(rows[3], huge.substr(0, 75));
    EXPECT_EQ(rows[4], huge.substr(75, 75));
    EXPECT_EQ(rows[5], huge.substr(150));
    EXPECT_EQ(rows[6], "e            ");
    for (const std::string& row : rows) {
        EXPECT_LE(row.size(), 75U);
    }
}

}  // namespace
}  // namespace pralo
