#include "console/screen_setup.h"

#include "console/saved_names.h"
#include "console/screen.h"

namespace pralo {

namespace {

constexpr int least_rows = 24;

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

std::int32_t leading_number(const std::string& text) {
    std::uint32_t value = 0;
    for (char c : text) {
        if (!is_digit(c)) {
            break;
        }
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return static_cast<std::int32_t>(value);
}

void show_field(screen_model& screen, int row, const char* label, const std::string& text,
                std::int16_t label_colour) {
    print_at(screen, label, row, 3, colour::black, label_colour);
    std::string shown(visible_field_text(text));
    shown += ' ';
    print_at(screen, shown, row, 19, colour::black, colour::bright_white);
}

void show_fields(screen_model& screen, const field_texts& fields, std::int32_t frame_colour) {
    auto white = static_cast<std::int16_t>(colour::bright_white);
    show_field(screen, 5, "Source   File : ", fields.source_name, white);
    show_field(screen, 6, "Template File : ", fields.template_name, white);
    show_field(screen, 7, "Output   File : ", fields.output_name,
               static_cast<std::int16_t>(frame_colour));
    show_field(screen, 9, "Start  Line   : ", fields.start_line_text, white);
    show_field(screen, 10, "Stop   Line   : ", fields.stop_line_text, white);
    show_field(screen, 11, "Start  Indent : ", fields.start_indent_text, white);
}

}  // namespace

void take_arguments(const std::vector<std::string>& arguments, field_texts& fields,
                    std::int32_t& frame_colour) {
    std::size_t first_name = 0;
    if (!arguments.empty() && !arguments[0].empty() && is_digit(arguments[0][0])) {
        frame_colour = leading_number(arguments[0]);
        first_name = 1;
    }
    std::string* names[] = {&fields.source_name, &fields.template_name, &fields.output_name};
    for (std::size_t i = 0; i < 3 && first_name + i < arguments.size(); ++i) {
        *names[i] = field_name(arguments[first_name + i]);
    }
}

setup_result screen_setup(screen_model& screen, const video_config& video,
                          const std::vector<std::string>& arguments, field_texts& fields,
                          const std::string& names_path) {
    // What the program prints on its standard output appears on the console.
    if (video.columns < screen_columns) {
        screen.out_text("PRALO requires 80 column display.\n");
        return setup_result{setup_outcome::too_narrow, 0};
    }
    if (video.rows < least_rows) {
        screen.out_text("PRALO requires 24 row display.\n");
        return setup_result{setup_outcome::too_short, 0};
    }
    if (video.colours >= 16) {
        screen.set_video_mode(video_mode::colour_text);
        screen.set_text_color(colour::magenta);
        screen.set_bk_color(colour::black);
    } else {
        screen.set_video_mode(video_mode::monochrome_text);
    }
    screen.set_text_window(1, 1, screen_rows, screen_columns);
    screen.clear_screen();

    setup_result result{setup_outcome::drawn, default_frame_colour};
    screen_messages messages(screen);
    load_saved_names(fields, names_path, messages);
    take_arguments(arguments, fields, result.frame_colour);

    print_at(screen, title_line, 2, 3, colour::black, colour::bright_white);
    print_at(screen, maker_line, 3, 3, colour::black, colour::bright_white);
    print_at(screen, progress_line, 13, 3, colour::black, colour::bright_white);
    draw_frame(screen, result.frame_colour);
    show_fields(screen, fields, result.frame_colour);
    return result;
}

}  // namespace pralo
