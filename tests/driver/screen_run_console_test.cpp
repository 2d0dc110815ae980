#include "driver/screen_run_console.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "console/screen.h"

namespace pralo {
namespace {

// The progress figures written the plain way, with printf, every time.
void plain_progress(screen_model& screen, double percent, double elapsed_seconds) {
    char text[64];
    std::snprintf(text, sizeof text, "%3.0f", percent);
    print_at(screen, text, 13, 23, colour::black, colour::bright_white);
    std::snprintf(text, sizeof text, "%5.0f Seconds    <ESC> = Abort", elapsed_seconds);
    print_at(screen, text, 13, 47, colour::black, colour::bright_white);
    screen.set_text_position(24, 78);
}

void expect_same_screen(const screen_model& shown, const screen_model& plain, double figure) {
    EXPECT_EQ(shown.position(), plain.position()) << "after " << figure;
    for (int row = 1; row <= screen_rows; ++row) {
        for (int column = 1; column <= screen_columns; ++column) {
            ASSERT_EQ(shown.cell(row, column), plain.cell(row, column))
                << "after " << figure << ", at " << row << ", " << column;
        }
    }
}

struct progress_fixture {
    screen_model shown;
    screen_model plain;
    scripted_keyboard keys;
    screen_run_console console{shown, keys};

    progress_fixture() {
        for (screen_model* screen : {&shown, &plain}) {
            print_at(*screen, "Percent Completed:    0       Elapsed Time:     0 Seconds", 13, 3,
                     colour::black, colour::bright_white);
        }
    }
    void both(double percent, double elapsed_seconds) {
        console.progress(percent, elapsed_seconds);
        plain_progress(plain, percent, elapsed_seconds);
    }
};

// Halves round to even, as printf rounds them; negative zero, wide and odd values too.
TEST(screen_run_console, shows_the_figures_as_printf_writes_them) {
    const double infinity = std::numeric_limits<double>::infinity();
    const double figures[] = {0,        0.4999, 0.5,    1.5,   2.5,      33.3333,
                              99.5,     100,    -0.2,   -3.7,  12345.5,  99999.5,
                              123456.7, 1e15,   2.5e17, 1e300, infinity, std::nan("")};
    progress_fixture f;
    for (double figure : figures) {
        f.both(figure, figure);
        expect_same_screen(f.shown, f.plain, figure);
        if (testing::Test::HasFatalFailure()) {
            return;
        }
    }
}

TEST(screen_run_console, a_figure_written_over_is_shown_again) {
    progress_fixture f;
    f.both(50, 3);
    f.both(50.2, 3.1);
    expect_same_screen(f.shown, f.plain, 50.2);
    for (screen_model* screen : {&f.shown, &f.plain}) {
        print_at(*screen, "xx", 13, 24, colour::black, colour::bright_white);
        print_at(*screen, "S", 13, 53, colour::black, colour::red);
    }
    f.both(50, 3);
    expect_same_screen(f.shown, f.plain, 50);
    EXPECT_EQ(f.shown.row_text(13).substr(22, 3), " 50");
    EXPECT_EQ(f.shown.cell(13, 53), (screen_cell{'S', colour::bright_white, colour::black}));
}

TEST(screen_run_console, in_a_smaller_window_the_figures_are_written_into_it) {
    progress_fixture f;
    f.both(50, 3);
    for (screen_model* screen : {&f.shown, &f.plain}) {
        screen->set_text_window(2, 2, 24, 79);
    }
    f.both(50, 3);
    expect_same_screen(f.shown, f.plain, 50);
    EXPECT_EQ(f.shown.row_text(14).substr(23, 3), " 50");
}

// Echoes reach the message area late, but the area must end as if each had been written.
TEST(screen_run_console, echoes_leave_the_message_area_as_if_each_was_written) {
    for (int count : {0, 1, 7, 8, 9, 30}) {
        screen_model shown;
        screen_model plain;
        draw_frame(shown, colour::green);
        draw_frame(plain, colour::green);
        scripted_keyboard keys;
        screen_run_console console(shown, keys);
        for (int i = 0; i < count; ++i) {
            // Now and then a text long enough to take two rows.
            std::string text = std::to_string(i) + " : " + std::string(i % 5 == 3 ? 90 : i, 'x');
            console.echo(text);
            message_line(plain, text, colour::black, colour::bright_white);
        }
        console.flush_echoes();
        expect_same_screen(shown, plain, count);
    }
}

TEST(screen_run_console, the_display_and_a_key_see_every_echo_so_far) {
    screen_model screen;
    scripted_keyboard keys;
    std::string drawn_bottom_row;
    bool due = false;
    screen_run_console console(
        screen, keys, {[&] { return due; }, [&] { drawn_bottom_row = screen.row_text(24); }});
    console.echo("first");
    console.progress(0, 0);
    EXPECT_EQ(drawn_bottom_row, "");
    EXPECT_EQ(screen.row_text(24).substr(2, 5), "     ");
    console.echo("second");
    due = true;
    console.progress(0, 0);
    EXPECT_EQ(drawn_bottom_row.substr(2, 6), "second");
    EXPECT_EQ(screen.row_text(23).substr(2, 5), "first");
    console.echo("third");
    keys.type("x");
    EXPECT_FALSE(console.interrupt_requested());
    EXPECT_EQ(screen.row_text(24).substr(2, 5), "third");
}

}  // namespace
}  // namespace pralo
