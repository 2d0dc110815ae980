// The entry form: editing the six fields and validating them until a run can start.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "console/console_context.h"
#include "console/field_texts.h"
#include "files/file_services.h"
#include "rules/form_numbers.h"

namespace pralo {

namespace form_bit {
constexpr std::uint16_t source = 0x01;
constexpr std::uint16_t template_file = 0x02;
constexpr std::uint16_t output = 0x08;
constexpr std::uint16_t start_line = 0x10;
constexpr std::uint16_t stop_line = 0x20;
constexpr std::uint16_t start_indent = 0x40;
// The output file is not part of it: failing to create one ends the program.
constexpr std::uint16_t complete = 0x73;
}  // namespace form_bit

// What a completed form leaves for the run.
struct form_results {
    std::unique_ptr<byte_source> source_file;
    std::unique_ptr<byte_source> template_file;
    std::unique_ptr<writable_file> output_file;
    std::int16_t temporary_output = 0;
    std::int32_t start_line = 0;
    std::int32_t stop_line = 0;
    std::int16_t start_indent = 0;

    // The new file of a run that formats its source in place, none for a named output.
    pending_file* pending_output() const;
};

enum class form_end {
    complete,
    // Ctrl-Q: the run ends as interrupted.
    user_interrupt,
    // No output file could be made; its messages are shown and the run ends normally.
    output_failed,
};

enum class field_advance { stay, next };

// Writes the text of the field on `row` of the form window, and a blank after it; then puts
// the cursor at the end of that field or of the next one.
void show_field(screen_model& screen, const field_texts& fields, int row, field_advance advance);

// Runs the form in the form window until it is complete, then saves the names to
// `names_path`. Ctrl-Q and a failure to create the output file end it early.
form_end entry_form(console_context& console, field_texts& fields, form_results& results,
                    const std::string& names_path);

}  // namespace pralo
