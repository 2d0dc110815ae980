// The style choices that differ between code bases: a template sets them in GENERAL, and a
// command-line option or an .editorconfig property may override them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pralo {

// Where a line inside an unclosed bracket stands: one column right of the bracket, or one
// continuation step in from the line that opened it.
enum class bracket_style : std::uint8_t { align, step };

// Case labels at the level of the switch's brace (out) or one step in (in), their
// statements one step further in.
enum class label_style : std::uint8_t { out, in };

struct bracket_pair {
    std::string open;
    std::string close;
};

struct style_settings {
    // AI auto: the step the source uses most, or auto_indent when it shows none.
    bool detect_indent = false;
    // ST: the tokens that end a statement or open or close a block. A code line inside a
    // block that ends with none of them goes on on the next line.
    std::vector<std::string> statement_ends;
    // CT: the tokens that make a line go on on the next line when it ends with one (a
    // shell's \ | && ||); every other line ends its statement. For languages whose
    // statements end with no token of their own.
    std::vector<std::string> continue_tokens;
    // SB: the tokens that end a line whose next line is a body of one statement, such as
    // a condition's ")" or "else". None named: a line that ends with ")" or a word. A line
    // that ends with no such token and no statement end is wrapped. A line that begins with
    // a word among them (else) stands at the level of the line that opened the body.
    std::vector<std::string> body_openers;
    // IF: the words that begin a condition whose body an else may follow; an else that
    // begins its line then stands at the level of the innermost such line still open.
    std::vector<std::string> conditions;
    // SE: the words that begin a section of declarations (var, const, type). The section's
    // lines stand one step in from it, up to the next section word or a line that begins
    // with a block's open token.
    std::vector<std::string> sections;
    // BR: the bracket pairs that continued lines align to.
    std::vector<bracket_pair> brackets;
    bracket_style bracket = bracket_style::align;
    // GA: the tokens that a run of consecutive lines of the same indentation aligns at once,
    // to the column that the longest left side needs.
    std::vector<std::string> group_align;
    // CL: the tokens that begin a label.
    std::vector<std::string> labels;
    label_style label = label_style::out;

    bool continues_statements() const {
        return !statement_ends.empty() || !continue_tokens.empty();
    }
    bool follows_lines() const {
        return continues_statements() || !brackets.empty() || !sections.empty();
    }
};

// What a command line or an .editorconfig asks of the settings above and the step.
struct style_overrides {
    std::optional<std::int16_t> indent_step;
    bool detect_indent = false;  // the step is asked for as "auto"
    std::optional<bracket_style> bracket;
    std::optional<label_style> label;

    bool operator<(const style_overrides& other) const;
};

// "align" or "step"; none for any other text.
std::optional<bracket_style> bracket_style_named(std::string_view text);
// "in" or "out"; none for any other text.
std::optional<label_style> label_style_named(std::string_view text);
// A step of 0 to 80 columns, or "auto"; false for any other text.
bool read_indent_step(std::string_view text, style_overrides& overrides);

}  // namespace pralo
