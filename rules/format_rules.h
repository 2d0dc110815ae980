// The rule set that a template builds and the formatting engine reads.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rules/delimiter_table.h"
#include "rules/region_rules.h"
#include "rules/style_settings.h"

namespace pralo {

enum action_bits : std::uint16_t {
    action_cr = 4,
    action_ca = 8,
    action_cb = 16,
    action_rs = 32,
    action_continue = 64,
    action_outdent = 128,
    action_first_on_line = 256,
};

enum comment_case_bits : std::uint16_t {
    comment_case_upper = 1,
    comment_case_lower = 2,
};

struct keyword_entry {
    std::string text;
    std::uint16_t actions = 0;
    std::uint16_t first_actions = 0;
};

struct block_entry {
    std::string text;
    std::int16_t indent_index = 1;
};

struct align_entry {
    std::string text;
    std::int16_t range = 0;
};

inline constexpr int keyword_bucket_count = 95;

// Bucket of a token or keyword by its first character, letters folded; -1 when the
// character lies outside 33 to 126 and so can never begin a keyword.
inline int keyword_bucket(std::string_view text) {
    if (text.empty()) {
        return -1;
    }
    unsigned char c = static_cast<unsigned char>(text[0]);
    if (c >= 'a' && c <= 'z') {
        c = static_cast<unsigned char>(c - 32);
    }
    if (c < 33 || c > 126) {
        return -1;
    }
    return c - 32;
}

struct format_rules {
    delimiter_table delimiters;
    // Pairs by position: even indexes open a comment, the entry after each closes it.
    std::vector<std::string> comment_list;
    // Pairs by position: even indexes open a block, odd indexes close one.
    std::vector<block_entry> block_list;
    std::array<std::vector<keyword_entry>, keyword_bucket_count> keyword_table;
    std::vector<align_entry> align_list;
    region_rules regions;
    style_settings style;

    std::int16_t auto_indent = 2;
    std::int16_t left_margin = 0;
    std::int16_t comment_column = -1;
    std::uint16_t comment_case = 0;
    bool delimiters_loaded = false;

    // The first keyword entry equal to `token`, letter case included; null when none.
    const keyword_entry* find_keyword(std::string_view token) const {
        int bucket = keyword_bucket(token);
        if (bucket < 0) {
            return nullptr;
        }
        for (const keyword_entry& entry : keyword_table[bucket]) {
            if (entry.text == token) {
                return &entry;
            }
        }
        return nullptr;
    }

    // The overrides of a command line or an .editorconfig, over what the template set.
    void apply(const style_overrides& overrides) {
        if (overrides.indent_step) {
            auto_indent = *overrides.indent_step;
            style.detect_indent = false;
        }
        if (overrides.detect_indent) {
            style.detect_indent = true;
        }
        if (overrides.bracket) {
            style.bracket = *overrides.bracket;
        }
        if (overrides.label) {
            style.label = *overrides.label;
        }
    }

    bool has_header_comment() const { return comment_list.size() >= 2; }
};

inline constexpr char template_comment_char = '#';

}  // namespace pralo
