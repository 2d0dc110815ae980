#include "engine/region_reader.h"

#include "rules/scan.h"

namespace pralo {

struct region_reader::cursor {
    std::string_view line;
    std::size_t at;
    region_state& state;
    std::string& mask;
    bool escaped_end = false;
    bool line_comment = false;

    bool starts_with(std::string_view token) const { return line.substr(at).starts_with(token); }
    void mark(std::size_t length, char byte) {
        std::size_t end = at + length < line.size() ? at + length : line.size();
        for (; at < end; ++at) {
            mask[at] = byte;
        }
    }
};

namespace {

bool is_word_break(char c) {
    return is_white_space(static_cast<unsigned char>(c)) || c == ';' || c == '|' || c == '&' ||
           c == '(' || c == ')';
}

bool may_begin_heredoc_word(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '\\';
}

bool ends_heredoc_word(char c) {
    return is_white_space(static_cast<unsigned char>(c)) || c == ';' || c == '|' || c == '&' ||
           c == '<' || c == '>' || c == '(' || c == ')';
}

}  // namespace

region_reader::region_reader(const region_rules& rules) : rules_(rules) {
    for (const region_entry& entry : rules.regions) {
        if (entry.kind != region_kind::verbatim) {
            open_starts_.add(entry.open);
        }
    }
    if (rules.code_escape != 0) {
        open_starts_.add(std::string_view(&rules.code_escape, 1));
    }
}

line_reading region_reader::read(std::string_view line, region_state& state, std::string& mask,
                                 bool source_line) const {
    mask.assign(line);
    line_reading reading;
    if (source_line && !state.heredocs.empty()) {
        read_heredoc_body(line, state, mask);
        reading.start = line_start::heredoc;
        reading.ends_in_code = false;
        return reading;
    }
    bool verbatim = source_line && (state.verbatim || (state.open < 0 && starts_verbatim(line)));
    if (verbatim) {
        reading.start = line_start::verbatim;
    } else if (state.open >= 0) {
        bool literal =
            rules_.regions[static_cast<std::size_t>(state.open)].kind == region_kind::literal;
        reading.start = literal ? line_start::literal : line_start::comment;
    }
    state.verbatim = false;
    cursor c{line, 0, state, mask};
    while (c.at < line.size()) {
        if (state.open < 0) {
            read_code(c);
        } else if (rules_.regions[static_cast<std::size_t>(state.open)].kind ==
                   region_kind::literal) {
            read_literal(c);
        } else {
            read_block(c);
        }
    }
    end_line(c, reading);
    // A backslash at the very end carries a verbatim line over, as the C preprocessor does.
    state.verbatim = verbatim && !line.empty() && line.back() == '\\';
    return reading;
}

bool region_reader::starts_verbatim(std::string_view line) const {
    int start = first_nonblank(line);
    if (start < 0) {
        return false;
    }
    std::string_view text = line.substr(static_cast<std::size_t>(start));
    for (const region_entry& entry : rules_.regions) {
        if (entry.kind == region_kind::verbatim && text.starts_with(entry.open)) {
            return true;
        }
    }
    return false;
}

bool region_reader::read_heredoc_body(std::string_view line, region_state& state,
                                      std::string& mask) const {
    mask.assign(line.size(), literal_byte);
    const heredoc_wait& wait = state.heredocs.front();
    std::string_view text = line;
    while (wait.strip_tabs && !text.empty() && text.front() == '\t') {
        text.remove_prefix(1);
    }
    if (text != wait.word) {
        return false;
    }
    state.heredocs.erase(state.heredocs.begin());
    return true;
}

// The longest open token that begins at `at`, earlier entries first among equals; -1 when
// none does.
int region_reader::opening_at(std::string_view line, std::size_t at) const {
    int found = -1;
    std::size_t found_length = 0;
    std::string_view text = line.substr(at);
    for (std::size_t i = 0; i < rules_.regions.size(); ++i) {
        const region_entry& entry = rules_.regions[i];
        if (entry.kind == region_kind::verbatim || entry.open.size() <= found_length ||
            !text.starts_with(entry.open)) {
            continue;
        }
        if (entry.word_only && at > 0 && !is_word_break(line[at - 1])) {
            continue;
        }
        found = static_cast<int>(i);
        found_length = entry.open.size();
    }
    return found;
}

void region_reader::read_code(cursor& c) const {
    while (c.at < c.line.size()) {
        if (!open_starts_.contains(c.line[c.at])) {
            ++c.at;
            continue;
        }
        if (c.line[c.at] == rules_.code_escape) {
            c.at += 2;
            continue;
        }
        int index = opening_at(c.line, c.at);
        if (index < 0) {
            ++c.at;
            continue;
        }
        const region_entry& entry = rules_.regions[static_cast<std::size_t>(index)];
        switch (entry.kind) {
            case region_kind::line_comment:
                c.mark(c.line.size() - c.at, comment_byte);
                c.line_comment = true;
                return;
            case region_kind::heredoc:
                if (!read_heredoc_start(c, entry)) {
                    c.at += entry.open.size();
                }
                continue;
            case region_kind::literal:
            case region_kind::block_comment:
                c.mark(entry.open.size(),
                       entry.kind == region_kind::literal ? literal_byte : comment_byte);
                c.state.open = index;
                c.state.depth = 1;
                return;
            case region_kind::verbatim:
                break;
        }
        ++c.at;
    }
}

void region_reader::read_literal(cursor& c) const {
    const region_entry& entry = rules_.regions[static_cast<std::size_t>(c.state.open)];
    while (c.at < c.line.size()) {
        if (entry.escape != 0 && c.line[c.at] == entry.escape) {
            c.escaped_end = c.at + 1 == c.line.size();
            c.mark(2, literal_byte);
            continue;
        }
        if (c.starts_with(entry.close)) {
            std::size_t length = entry.close.size();
            if (entry.doubled && c.line.substr(c.at + length).starts_with(entry.close)) {
                c.mark(2 * length, literal_byte);
                continue;
            }
            c.mark(length, literal_byte);
            c.state.open = -1;
            return;
        }
        c.mark(1, literal_byte);
    }
}

void region_reader::read_block(cursor& c) const {
    const region_entry& entry = rules_.regions[static_cast<std::size_t>(c.state.open)];
    while (c.at < c.line.size()) {
        if (entry.nests && c.starts_with(entry.open)) {
            ++c.state.depth;
            c.mark(entry.open.size(), comment_byte);
            continue;
        }
        if (c.starts_with(entry.close)) {
            c.mark(entry.close.size(), comment_byte);
            if (--c.state.depth <= 0) {
                c.state.open = -1;
                c.state.depth = 0;
                return;
            }
            continue;
        }
        c.mark(1, comment_byte);
    }
}

// A heredoc operator with its word: the body starts on the next line. False for "<<<" and
// for an operator without a word, such as a shift in arithmetic.
bool region_reader::read_heredoc_start(cursor& c, const region_entry& entry) const {
    std::string_view line = c.line;
    std::size_t p = c.at + entry.open.size();
    if (p < line.size() && line[p] == '<') {
        return false;
    }
    heredoc_wait wait;
    if (p < line.size() && line[p] == '-') {
        wait.strip_tabs = true;
        ++p;
    }
    while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) {
        ++p;
    }
    if (p >= line.size()) {
        return false;
    }
    if (line[p] == '\'' || line[p] == '"') {
        std::size_t close = line.find(line[p], p + 1);
        if (close == std::string_view::npos) {
            return false;
        }
        wait.word.assign(line.substr(p + 1, close - p - 1));
        p = close + 1;
    } else if (may_begin_heredoc_word(line[p])) {
        for (; p < line.size() && !ends_heredoc_word(line[p]); ++p) {
            if (line[p] != '\\' && line[p] != '\'' && line[p] != '"') {
                wait.word.push_back(line[p]);
            }
        }
    } else {
        return false;
    }
    c.mark(p - c.at, literal_byte);
    c.state.heredocs.push_back(std::move(wait));
    return true;
}

void region_reader::end_line(cursor& c, line_reading& reading) const {
    reading.ends_in_code = !c.line_comment;
    if (c.state.open < 0) {
        return;
    }
    const region_entry& entry = rules_.regions[static_cast<std::size_t>(c.state.open)];
    reading.ends_in_code = false;
    if (entry.kind == region_kind::block_comment) {
        reading.opens_comment = true;
    } else if (entry.lines || c.escaped_end) {
        reading.ends_in_literal = true;
    } else {
        // A literal that may not run over lines ends with its line.
        c.state.open = -1;
    }
}

}  // namespace pralo
