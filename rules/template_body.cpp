#include "rules/template_body.h"

#include "rules/scan.h"

namespace pralo {

bool is_comment_line(std::string_view line) {
    int start = first_nonblank(line);
    return start >= 0 && line[static_cast<std::size_t>(start)] == template_comment_char;
}

bool find_first_body_line(template_input& in, std::string& line) {
    while (in.next(line)) {
        if (first_nonblank(line) >= 0 && !is_comment_line(line)) {
            return true;
        }
    }
    return false;
}

bool next_body_line(template_input& in, std::string& line) {
    return in.next(line) && first_nonblank(line) >= 0;
}

bool field_cutter::next(std::string_view& field) {
    if (done_ || next_token(table_, line_, position_, field) < 0 ||
        field[0] == template_comment_char) {
        done_ = true;
        return false;
    }
    return true;
}

template_error error_at(std::string text, int line_number) {
    return template_error{{std::move(text) + std::to_string(line_number)}, line_number};
}

template_error error_on_line(std::string text, int line_number) {
    return template_error{{std::move(text)}, line_number};
}

template_error error_of(std::string text) {
    return template_error{{std::move(text)}};
}

}  // namespace pralo
