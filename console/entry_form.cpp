#include "console/entry_form.h"

#include <array>

#include "console/file_utilities.h"
#include "console/output_file.h"
#include "console/saved_names.h"
#include "console/screen.h"

namespace pralo {

namespace {

struct field_slot {
    int row;
    std::string field_texts::*text;
    std::uint16_t bit;
    std::size_t capacity;
};

constexpr std::array<field_slot, 6> slots = {{
    {1, &field_texts::source_name, form_bit::source, name_capacity},
    {2, &field_texts::template_name, form_bit::template_file, name_capacity},
    {3, &field_texts::output_name, form_bit::output, name_capacity},
    {5, &field_texts::start_line_text, form_bit::start_line, number_capacity},
    {6, &field_texts::stop_line_text, form_bit::stop_line, number_capacity},
    {7, &field_texts::start_indent_text, form_bit::start_indent, number_capacity},
}};

const field_slot* slot_on_row(int row) {
    for (const field_slot& slot : slots) {
        if (slot.row == row) {
            return &slot;
        }
    }
    return nullptr;
}

int next_row(int row) {
    return row == 7 ? 1 : row == 3 ? 5 : row + 1;
}
int previous_row(int row) {
    return row == 1 ? 7 : row == 5 ? 3 : row - 1;
}

void put_cursor_at_end(screen_model& screen, const field_texts& fields, int row) {
    const field_slot* slot = slot_on_row(row);
    std::size_t length = slot ? visible_field_text(fields.*(slot->text)).size() : 0;
    screen.set_text_position(row, field_column + static_cast<int>(length));
}

void say(console_context& console, const std::string& text) {
    message_line(console.screen, text, colour::black, colour::bright_white);
}

std::string padded_to(std::string text, std::size_t width) {
    if (text.size() < width) {
        text.resize(width, ' ');
    }
    return text;
}

class form {
  public:
    form(console_context& console, field_texts& fields, form_results& results)
        : console_(console), screen_(console.screen), fields_(fields), results_(results) {}

    form_end run(const std::string& names_path);

  private:
    enum class edit_end { validate, interrupt };

    void place_cursor();
    edit_end edit();
    void extended_key(int row);
    void run_utility(int scan_code);
    void remove_last(int row);
    void append(int row, char character);
    std::optional<form_end> validate();
    bool open_input(std::uint16_t bit, const std::string& name, std::unique_ptr<byte_source>& file);
    void check_range();
    void check_indent();

    console_context& console_;
    screen_model& screen_;
    field_texts& fields_;
    form_results& results_;
    std::uint16_t valid_ = 0;
};

form_end form::run(const std::string& names_path) {
    valid_ = 0;
    for (;;) {
        place_cursor();
        if (edit() == edit_end::interrupt) {
            return form_end::user_interrupt;
        }
        if (std::optional<form_end> end = validate()) {
            return *end;
        }
        if ((valid_ & form_bit::complete) == form_bit::complete) {
            screen_messages messages(screen_);
            save_saved_names(fields_, names_path, console_.files, messages);
            return form_end::complete;
        }
    }
}

void form::place_cursor() {
    set_text_window(screen_, form_window);
    int row = 1;
    for (const field_slot& slot : slots) {
        if ((fields_.*(slot.text)).empty() || (valid_ & slot.bit) == 0) {
            row = slot.row;
            break;
        }
    }
    put_cursor_at_end(screen_, fields_, row);
}

form::edit_end form::edit() {
    for (;;) {
        int code = console_.keys.get_key();
        int row = screen_.position().row;
        if (code == key::escape || code == key::ctrl_a) {
            return edit_end::validate;
        }
        if (code == key::ctrl_q) {
            return edit_end::interrupt;
        }
        if (code == key::tab || code == key::line_feed || code == key::enter) {
            show_field(screen_, fields_, row, field_advance::next);
        } else if (code == key::backspace) {
            remove_last(row);
        } else if (code == key::extended) {
            extended_key(row);
        } else if (code >= 33 && code <= 255) {
            append(row, static_cast<char>(code));
        }
    }
}

void form::extended_key(int row) {
    int scan_code = console_.keys.get_key();
    if (scan_code == scan::up) {
        show_field(screen_, fields_, previous_row(row), field_advance::stay);
    } else if (scan_code == scan::down) {
        show_field(screen_, fields_, row, field_advance::next);
    } else if (scan_code == scan::left) {
        remove_last(row);
    } else if (scan_code >= scan::f1 && scan_code <= scan::f5) {
        run_utility(scan_code);
    }
}

void form::run_utility(int scan_code) {
    text_position cursor = screen_.position();
    using utility = void (*)(console_context&);
    constexpr utility utilities[] = {list_directory, rename_file, copy_file, delete_file,
                                     view_file};
    utilities[scan_code - scan::f1](console_);
    set_text_window(screen_, form_window);
    screen_.set_text_position(cursor.row, cursor.column);
}

void form::remove_last(int row) {
    const field_slot* slot = slot_on_row(row);
    if (slot == nullptr || (fields_.*(slot->text)).empty()) {
        return;
    }
    (fields_.*(slot->text)).pop_back();
    show_field(screen_, fields_, row, field_advance::stay);
}

void form::append(int row, char character) {
    const field_slot* slot = slot_on_row(row);
    if (slot == nullptr || (fields_.*(slot->text)).size() >= slot->capacity) {
        return;
    }
    (fields_.*(slot->text)) += character;
    show_field(screen_, fields_, row, field_advance::stay);
}

// Gives the end of the form when validation cannot go on.
std::optional<form_end> form::validate() {
    if (!open_input(form_bit::source, fields_.source_name, results_.source_file) ||
        !open_input(form_bit::template_file, fields_.template_name, results_.template_file)) {
        return std::nullopt;
    }
    if ((valid_ & form_bit::output) == 0) {
        results_.output_file = open_output(console_, fields_.output_name, results_.temporary_output,
                                           fields_.source_name, fields_.template_name);
        if (!results_.output_file) {
            say(console_, "Can not open file: " + fields_.output_name);
            return form_end::output_failed;
        }
        valid_ |= form_bit::output;
    }
    check_range();
    check_indent();
    if ((valid_ & form_bit::complete) != form_bit::complete) {
        say(console_, "RANGE values plus SOURCE and TEMPLATE file names required");
    }
    return std::nullopt;
}

// False when a named file cannot be opened: the pass ends there.
bool form::open_input(std::uint16_t bit, const std::string& name,
                      std::unique_ptr<byte_source>& file) {
    if ((valid_ & bit) != 0 || name.empty()) {
        return true;
    }
    file = console_.files.open_read(name);
    if (!file) {
        say(console_, padded_to("Can not open file: " + name, 75));
        return false;
    }
    valid_ |= bit;
    return true;
}

void form::check_range() {
    if ((valid_ & form_bit::start_line) != 0) {
        return;
    }
    if (auto range = valid_line_range(fields_.start_line_text, fields_.stop_line_text)) {
        results_.start_line = range->start_line;
        results_.stop_line = range->stop_line;
        valid_ |= form_bit::start_line | form_bit::stop_line;
    } else {
        say(console_, invalid_range_message);
    }
}

void form::check_indent() {
    if ((valid_ & form_bit::start_indent) != 0) {
        return;
    }
    if (auto indent = valid_start_indent(fields_.start_indent_text)) {
        results_.start_indent = *indent;
        valid_ |= form_bit::start_indent;
    } else {
        say(console_, indent_range_message);
    }
}

}  // namespace

void show_field(screen_model& screen, const field_texts& fields, int row, field_advance advance) {
    if (const field_slot* slot = slot_on_row(row)) {
        std::string shown(visible_field_text(fields.*(slot->text)));
        print_at(screen, shown + " ", row, field_column, colour::black, colour::bright_white);
    }
    put_cursor_at_end(screen, fields, advance == field_advance::next ? next_row(row) : row);
}

pending_file* form_results::pending_output() const {
    // A temporary output is always made as a pending file.
    return temporary_output == temporary ? static_cast<pending_file*>(output_file.get()) : nullptr;
}

form_end entry_form(console_context& console, field_texts& fields, form_results& results,
                    const std::string& names_path) {
    return form(console, fields, results).run(names_path);
}

}  // namespace pralo
