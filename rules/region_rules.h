// What a template says is not code: literals, comments and verbatim lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pralo {

enum class region_kind : std::uint8_t { literal, line_comment, block_comment, verbatim, heredoc };

struct region_entry {
    region_kind kind = region_kind::literal;
    std::string open;
    std::string close;
    char escape = 0;         // the byte that makes the next byte part of the literal
    bool doubled = false;    // the close token written twice stands for itself
    bool lines = false;      // the literal may run over several lines
    bool nests = false;      // an open token inside the comment opens one more level
    bool word_only = false;  // opens only where a word may begin
    // A line inside a block comment that begins with this token stands one column right of
    // the first byte of the comment's open token; empty: each line keeps its own offset.
    std::string middle;
};

struct region_rules {
    std::vector<region_entry> regions;
    // A comment that begins with one of these, directly followed by + or -, switches
    // formatting on or off.
    std::vector<std::string> switches;
    // Outside literals and comments, the byte after this one is plain code (a shell's \').
    char code_escape = 0;
    bool used = false;
};

}  // namespace pralo
