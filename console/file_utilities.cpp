#include "console/file_utilities.h"

#include "console/field_texts.h"
#include "console/keyboard.h"
#include "console/line_input.h"
#include "console/screen.h"
#include "rules/text_reader.h"

namespace pralo {

namespace {

constexpr std::size_t column_width = 13;
constexpr std::size_t columns_per_row = 5;
constexpr std::size_t rows_per_page = 7;
// A longer message fills the area's row and scrolls it once more.
constexpr std::size_t widest_row = 75;
constexpr std::size_t widest_piece = 131;
constexpr std::size_t tab_width = 8;

void say(console_context& console, const std::string& text,
         std::int16_t foreground = colour::bright_white) {
    message_line(console.screen, text, colour::black, foreground);
}

std::string ask(console_context& console, const char* prompt) {
    message_prompt(console.screen, prompt, colour::black, colour::bright_white);
    return get_line(console.screen, console.keys, name_capacity);
}

// Waits for a key; a function key's scan code is taken with it.
int wait_key(console_context& console) {
    int code = console.keys.get_key();
    if (code == key::extended) {
        console.keys.get_key();
    }
    return code;
}

bool copy_content(byte_source& from, writable_file& to) {
    char buffer[1 << 14];
    for (;;) {
        std::ptrdiff_t count = from.read(buffer, sizeof buffer);
        if (count == 0) {
            return true;
        }
        if (count < 0 || !to.write(std::string_view(buffer, static_cast<std::size_t>(count)))) {
            return false;
        }
    }
}

// A TAB takes the blanks up to the next multiple of tab_width columns, as it does in an
// editor; the screen would show the control character itself as '?'.
std::string tabs_expanded(std::string_view line) {
    std::string shown;
    shown.reserve(line.size());
    for (char c : line) {
        if (c == '\t') {
            shown.append(tab_width - shown.size() % tab_width, ' ');
        } else {
            shown += c;
        }
    }
    return shown;
}

// The pieces of a text file as a line-by-line reader gives them, TABs expanded: up to the
// next line end, at most widest_piece characters.
class piece_reader {
  public:
    explicit piece_reader(byte_source& source) : lines_(source) {}
    bool next(std::string& piece) {
        if (rest_.empty()) {
            if (!lines_.read_raw_line()) {
                return false;
            }
            rest_ = tabs_expanded(lines_.raw_line());
        }
        piece = rest_.substr(0, widest_piece);
        rest_.erase(0, piece.size());
        return true;
    }

  private:
    text_reader lines_;
    std::string rest_;
};

void show_pieces(console_context& console, byte_source& file) {
    piece_reader pieces(file);
    std::string piece;
    for (int count = 1; pieces.next(piece); ++count) {
        say(console, piece);
        if (count % rows_per_page == 0) {
            say(console, "Press any key to continue or <ESC> to quit ...");
            bool stop = wait_key(console) == key::escape;
            // An empty message would neither write nor scroll with wrapping off: the prompt
            // would stay, or the next piece would be written over it.
            say(console, std::string(message_area.right - message_area.left + 1, ' '));
            if (stop) {
                return;
            }
        }
    }
}

}  // namespace

std::vector<std::string> directory_rows(const std::vector<std::string>& names) {
    std::vector<std::string> rows;
    std::string row;
    std::size_t columns = 0;
    auto end_row = [&] {
        if (columns > 0) {
            rows.push_back(row.substr(0, widest_row));
        }
        row.clear();
        columns = 0;
    };
    for (const std::string& name : names) {
        std::size_t span = name.size() / column_width + 1;
        if (span > columns_per_row) {
            end_row();
            for (std::size_t at = 0; at < name.size(); at += widest_row) {
                rows.push_back(name.substr(at, widest_row));
            }
            continue;
        }
        if (columns + span > columns_per_row) {
            end_row();
        }
        row += name + std::string(span * column_width - name.size(), ' ');
        columns += span;
    }
    end_row();
    return rows;
}

void list_directory(console_context& console) {
    std::optional<std::vector<std::string>> found = console.files.normal_files();
    if (!found || found->empty()) {
        say(console, "Can not read directory !", colour::red);
        return;
    }
    // The first name found is listed last.
    std::vector<std::string> names(found->begin() + 1, found->end());
    names.push_back(found->front());
    std::vector<std::string> rows = directory_rows(names);
    for (std::size_t shown = 0; shown < rows.size(); ++shown) {
        say(console, rows[shown]);
        if ((shown + 1) % rows_per_page == 0 && shown + 1 < rows.size()) {
            say(console, "Press any key to continue ...");
            wait_key(console);
        }
    }
}

void rename_file(console_context& console) {
    std::string from = ask(console, "Rename File : ");
    if (!console.files.exists(from)) {
        say(console, "Can not find file!");
        return;
    }
    std::string to = ask(console, "Rename To   : ");
    if (console.files.exists(to)) {
        say(console, "File already exist !");
        return;
    }
    if (!console.files.rename_new(from, to)) {
        say(console, "Could not rename file.");
    }
}

void copy_file(console_context& console) {
    std::string from = ask(console, "Copy From   : ");
    if (!console.files.exists(from)) {
        say(console, "Can not find file!");
        return;
    }
    std::string to = ask(console, "Copy To     : ");
    if (console.files.exists(to)) {
        say(console, "File already exist !");
        return;
    }
    std::unique_ptr<byte_source> source = console.files.open_read(from);
    if (!source) {
        say(console, "Can not open file: " + from);
        return;
    }
    create_result target = console.files.create(to, create_mode::new_shared);
    if (!target.file) {
        say(console, target.name_taken ? "File already exist !" : "Can not create file: " + to);
        return;
    }
    bool copied = copy_content(*source, *target.file);
    if (!target.file->close() || !copied) {
        console.files.remove(to);
        say(console, "Could not copy file: " + to);
    }
}

void delete_file(console_context& console) {
    std::string name = ask(console, "Delete File : ");
    if (!console.files.exists(name)) {
        say(console, "Can not find file!");
        return;
    }
    if (console.files.remove(name) != 0) {
        say(console, "Could not delete file!");
    }
}

void view_file(console_context& console) {
    std::string name = ask(console, "View File   : ");
    say(console, "");
    console.screen.set_wrapping(wrapping::off);
    if (!console.files.exists(name)) {
        say(console, "Can not find file!");
    } else if (std::unique_ptr<byte_source> file = console.files.open_read(name)) {
        show_pieces(console, *file);
    } else {
        say(console, "Can not open file: " + name);
    }
    console.screen.set_wrapping(wrapping::on);
}

}  // namespace pralo
