#include "rules/print_rules.h"

#include <cstdio>

namespace pralo {

std::string quoted(std::string_view text) {
    std::string result = "\"";
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            result += '\\';
            result += c;
        } else if (byte < 32 || byte >= 127) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            result += escape;
        } else {
            result += c;
        }
    }
    return result + "\"";
}

std::string action_codes(std::uint16_t actions) {
    static constexpr std::pair<std::uint16_t, const char*> names[] = {
        {action_first_on_line, "1"}, {action_cr, "CR"}, {action_ca, "CA"},
        {action_cb, "CB"},           {action_rs, "RS"}, {action_continue, ">"},
        {action_outdent, "<"},
    };
    std::string result;
    for (const auto& [bit, name] : names) {
        if (actions & bit) {
            result += result.empty() ? "" : " ";
            result += name;
        }
    }
    return result.empty() ? "-" : result;
}

namespace {

void describe_delimiters(const format_rules& rules, std::string& out) {
    out += "DELIMITERS:";
    for (const std::string& entry : rules.delimiters.entries()) {
        out += ' ' + quoted(entry);
    }
    out += '\n';
}

void describe_comments(const format_rules& rules, std::string& out) {
    out += "COMMENTS:\n";
    for (std::size_t i = 0; i + 1 < rules.comment_list.size(); i += 2) {
        out +=
            "  " + quoted(rules.comment_list[i]) + " " + quoted(rules.comment_list[i + 1]) + '\n';
    }
}

void describe_blocks(const format_rules& rules, std::string& out) {
    out += "BLOCKS:\n";
    for (std::size_t i = 0; i < rules.block_list.size(); ++i) {
        const block_entry& entry = rules.block_list[i];
        out += std::string(i % 2 == 0 ? "  open  " : "  close ") + quoted(entry.text) + " index " +
               std::to_string(entry.indent_index) + '\n';
    }
}

void describe_keywords(const format_rules& rules, std::string& out) {
    out += "KEYWORDS:\n";
    for (const auto& bucket : rules.keyword_table) {
        for (const keyword_entry& entry : bucket) {
            out += "  " + quoted(entry.text) + " actions " + action_codes(entry.actions);
            if (entry.actions & action_first_on_line) {
                out += " first " + action_codes(entry.first_actions);
            }
            out += '\n';
        }
    }
}

void describe_words(const char* name, const std::vector<std::string>& words, std::string& out) {
    if (words.empty()) {
        return;
    }
    out += std::string("  ") + name;
    for (const std::string& word : words) {
        out += " " + quoted(word);
    }
    out += '\n';
}

// Only the settings a template makes are shown, so older dumps stay as they were.
void describe_style(const style_settings& style, std::string& out) {
    if (style.detect_indent) {
        out += "  auto_indent_detected\n";
    }
    describe_words("statement_ends", style.statement_ends, out);
    describe_words("continue_tokens", style.continue_tokens, out);
    describe_words("body_openers", style.body_openers, out);
    describe_words("conditions", style.conditions, out);
    describe_words("sections", style.sections, out);
    describe_words("group_align", style.group_align, out);
    if (!style.brackets.empty()) {
        out += "  brackets";
        for (const bracket_pair& pair : style.brackets) {
            out += " " + quoted(pair.open) + " " + quoted(pair.close);
        }
        out += style.bracket == bracket_style::align ? " align\n" : " step\n";
    }
    if (!style.labels.empty()) {
        out += std::string("  labels ") + (style.label == label_style::in ? "in" : "out");
        for (const std::string& word : style.labels) {
            out += " " + quoted(word);
        }
        out += '\n';
    }
}

void describe_general(const format_rules& rules, std::string& out) {
    out += "GENERAL:\n";
    for (const align_entry& entry : rules.align_list) {
        out += "  align " + quoted(entry.text) + " range " + std::to_string(entry.range) + '\n';
    }
    out += "  auto_indent " + std::to_string(rules.auto_indent) + '\n';
    out += "  left_margin " + std::to_string(rules.left_margin) + '\n';
    out += "  comment_column " + std::to_string(rules.comment_column) + '\n';
    const char* case_name = rules.comment_case & comment_case_upper   ? "upper"
                            : rules.comment_case & comment_case_lower ? "lower"
                                                                      : "keep";
    out += "  comment_case " + std::to_string(rules.comment_case) + " (" + case_name + ")\n";
    describe_style(rules.style, out);
}

const char* kind_name(region_kind kind) {
    switch (kind) {
        case region_kind::literal:
            return "string";
        case region_kind::line_comment:
            return "line";
        case region_kind::block_comment:
            return "block";
        case region_kind::verbatim:
            return "verbatim";
        case region_kind::heredoc:
            return "heredoc";
    }
    return "";
}

std::string region_options(const region_entry& entry) {
    std::string result;
    if (entry.escape != 0) {
        result += " escape " + quoted(std::string_view(&entry.escape, 1));
    }
    result += entry.doubled ? " doubled" : "";
    result += entry.lines ? " lines" : "";
    result += entry.nests ? " nests" : "";
    result += entry.word_only ? " word" : "";
    if (!entry.middle.empty()) {
        result += " middle " + quoted(entry.middle);
    }
    return result;
}

// Only a template that has the section shows it, so older dumps stay as they were.
void describe_regions(const format_rules& rules, std::string& out) {
    if (!rules.regions.used) {
        return;
    }
    out += "REGIONS:\n";
    for (const region_entry& entry : rules.regions.regions) {
        out += std::string("  ") + kind_name(entry.kind) + " " + quoted(entry.open);
        if (!entry.close.empty()) {
            out += " " + quoted(entry.close);
        }
        out += region_options(entry) + '\n';
    }
    if (rules.regions.code_escape != 0) {
        out += "  escape " + quoted(std::string_view(&rules.regions.code_escape, 1)) + '\n';
    }
    for (const std::string& text : rules.regions.switches) {
        out += "  switch " + quoted(text) + '\n';
    }
}

}  // namespace

std::string describe_rules(const format_rules& rules) {
    std::string out;
    describe_delimiters(rules, out);
    describe_comments(rules, out);
    describe_blocks(rules, out);
    describe_keywords(rules, out);
    describe_general(rules, out);
    describe_regions(rules, out);
    return out;
}

}  // namespace pralo
