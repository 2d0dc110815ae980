#define NCURSES_WIDECHAR 1
#include "console/ncurses_terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "console/keyboard.h"

namespace pralo {

namespace {

constexpr int escape_delay_ms = 25;

int input_timeout(input_wait wait) {
    switch (wait) {
        case input_wait::yes:
            return -1;
        case input_wait::escape_delay:
            return escape_delay_ms;
        case input_wait::no:
            break;
    }
    return 0;
}

// What a fatal signal needs to give the terminal back, prepared while it is safe to do so.
struct restore_state {
    bool active = false;
    termios saved_modes{};
    char sequence[256] = {};
    std::size_t sequence_length = 0;
};

restore_state restore_info;

constexpr int fatal_signals[] = {SIGHUP, SIGINT,  SIGQUIT, SIGILL,  SIGABRT,
                                 SIGFPE, SIGSEGV, SIGBUS,  SIGTERM, SIGPIPE};

void restore_in_signal(int signal_number) {
    if (restore_info.active) {
        restore_info.active = false;
        ::tcsetattr(STDIN_FILENO, TCSANOW, &restore_info.saved_modes);
        [[maybe_unused]] ssize_t written =
            ::write(STDOUT_FILENO, restore_info.sequence, restore_info.sequence_length);
    }
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

void append_capability(const char* name) {
    char* value = tigetstr(const_cast<char*>(name));
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) {
        return;
    }
    std::size_t length = std::strlen(value);
    if (restore_info.sequence_length + length < sizeof restore_info.sequence) {
        std::memcpy(restore_info.sequence + restore_info.sequence_length, value, length);
        restore_info.sequence_length += length;
    }
}

void prepare_signal_restore() {
    append_capability("sgr0");
    append_capability("cnorm");
    append_capability("rmkx");
    append_capability("rmcup");
    restore_info.active = true;
    struct sigaction action {};
    action.sa_handler = restore_in_signal;
    sigemptyset(&action.sa_mask);
    for (int signal_number : fatal_signals) {
        ::sigaction(signal_number, &action, nullptr);
    }
}

void restore_at_exit() {
    if (restore_info.active) {
        restore_info.active = false;
        endwin();
    }
}

// DOS colour numbers to curses colour numbers: the two orders differ in blue and red.
constexpr short curses_colour[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

wchar_t shown_character(unsigned char character) {
    switch (character) {
        case 219:
            return L'\u2588';
        case 205:
            return L'\u2550';
        default:
            break;
    }
    if ((character >= 32 && character < 127) || character >= 160) {
        return static_cast<wchar_t>(character);
    }
    return L'?';
}

chtype narrow_character(unsigned char character) {
    switch (character) {
        case 219:
            return ACS_BLOCK;
        case 205:
            return ACS_HLINE;
        default:
            break;
    }
    return (character >= 32 && character < 127) ? character : '?';
}

terminal_input key_input(int code) {
    return terminal_input{input_kind::key, code, -1};
}
terminal_input extended_input(int scan_code) {
    return terminal_input{input_kind::key, key::extended, scan_code};
}

terminal_input function_key(wint_t code) {
    if (code >= static_cast<wint_t>(KEY_F(1)) && code <= static_cast<wint_t>(KEY_F(10))) {
        return extended_input(scan::f1 + static_cast<int>(code - KEY_F(1)));
    }
    switch (code) {
        case KEY_UP:
            return extended_input(scan::up);
        case KEY_DOWN:
            return extended_input(scan::down);
        case KEY_LEFT:
            return extended_input(scan::left);
        case KEY_RIGHT:
            return extended_input(scan::right);
        case KEY_HOME:
            return extended_input(scan::home);
        case KEY_END:
            return extended_input(scan::end);
        case KEY_PPAGE:
            return extended_input(scan::page_up);
        case KEY_NPAGE:
            return extended_input(scan::page_down);
        case KEY_IC:
            return extended_input(scan::insert);
        case KEY_DC:
            return extended_input(scan::delete_key);
        case KEY_BACKSPACE:
            return key_input(key::backspace);
        case KEY_ENTER:
            return key_input(key::enter);
        case KEY_RESIZE:
            return terminal_input{input_kind::resize, 0, -1};
        default:
            return terminal_input{input_kind::unmapped, 0, -1};
    }
}

terminal_input character_key(wint_t code) {
    if (code == 127) {
        return key_input(key::backspace);
    }
    // Characters beyond one byte have no key code of their own.
    if (code > 255) {
        return terminal_input{input_kind::unmapped, 0, -1};
    }
    return key_input(static_cast<int>(code));
}

}  // namespace

std::variant<std::unique_ptr<ncurses_terminal>, std::string> ncurses_terminal::open() {
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        return std::string("standard input and standard output must be a terminal");
    }
    std::setlocale(LC_ALL, "");
    std::unique_ptr<ncurses_terminal> display(new ncurses_terminal());
    display->wide_characters_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    ::tcgetattr(STDIN_FILENO, &restore_info.saved_modes);
    if (newterm(nullptr, stdout, stdin) == nullptr) {
        const char* name = std::getenv("TERM");
        return std::string("cannot use the terminal type \"") + (name ? name : "") + "\"";
    }
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    set_escdelay(escape_delay_ms);
    if (has_colors()) {
        start_color();
    }
    prepare_signal_restore();
    std::atexit(restore_at_exit);
    return display;
}

ncurses_terminal::~ncurses_terminal() {
    restore();
}

void ncurses_terminal::restore() {
    if (restore_info.active) {
        restore_info.active = false;
        endwin();
    }
}

video_config ncurses_terminal::config() const {
    return video_config{LINES, COLS, has_colors() ? COLORS : 0};
}

int ncurses_terminal::colour_pair(int foreground, int background) {
    short& pair = pairs_[static_cast<std::size_t>(foreground * 16 + background)];
    if (pair == 0 && next_pair_ < COLOR_PAIRS) {
        init_pair(next_pair_, curses_colour[foreground], curses_colour[background]);
        pair = next_pair_++;
    }
    return pair;
}

void ncurses_terminal::draw(const screen_model& screen, redraw extent) {
    if (!restore_info.active) {
        return;
    }
    if (extent == redraw::whole) {
        clearok(curscr, TRUE);
        erase();
    }
    bool colour = screen.mode() == video_mode::colour_text && COLORS >= 16;
    int rows = std::min(LINES, screen_rows);
    int columns = std::min(COLS, screen_columns);
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            const screen_cell& cell = screen.cell(row, column);
            attr_t attributes = A_NORMAL;
            short pair = 0;
            if (colour) {
                pair = static_cast<short>(colour_pair(cell.foreground, cell.background));
            } else {
                attributes |= cell.foreground >= 8 ? A_BOLD : A_NORMAL;
                attributes |= cell.background != 0 ? A_REVERSE : A_NORMAL;
            }
            if (wide_characters_) {
                wchar_t text[2] = {shown_character(cell.character), L'\0'};
                cchar_t shown;
                setcchar(&shown, text, attributes, pair, nullptr);
                mvadd_wch(row - 1, column - 1, &shown);
            } else {
                mvaddch(row - 1, column - 1,
                        narrow_character(cell.character) | attributes | COLOR_PAIR(pair));
            }
        }
    }
    text_position cursor = screen.cursor();
    move(std::min(cursor.row, rows) - 1, std::min(cursor.column, columns) - 1);
    curs_set(screen.cursor_shown() ? 1 : 0);
    refresh();
}

terminal_input ncurses_terminal::read_input(input_wait wait) {
    timeout(input_timeout(wait));
    for (;;) {
        wint_t code = 0;
        int kind = get_wch(&code);
        if (kind == KEY_CODE_YES) {
            return function_key(code);
        }
        if (kind == OK) {
            return character_key(code);
        }
        if (wait != input_wait::yes) {
            return terminal_input{};
        }
        if (errno != EINTR) {
            // The terminal is gone: end as a hang-up does.
            std::raise(SIGHUP);
        }
    }
}

}  // namespace pralo
