#include "engine/region_reader.h"

#include <algorithm>

#include "engine/byte_blocks.h"
#include "rules/scan.h"

namespace pralo {

namespace {

// Whether `token` stands in `line` at `at`. Tokens are a few bytes long, shorter than
// what a call to memcmp pays for itself on.
bool begins_with(std::string_view line, std::size_t at, std::string_view token) {
    if (at >= line.size() || line[at] != token[0] || line.size() - at < token.size()) {
        return false;
    }
    for (std::size_t i = 1; i < token.size(); ++i) {
        if (line[at + i] != token[i]) {
            return false;
        }
    }
    return true;
}

// Out of the way of the reading that is not traced, which is nearly every one.
[[gnu::cold]] void note_step(region_trace& trace, std::size_t from, std::size_t to, bool marks) {
    trace.steps.emplace_back(from, to);
    if (marks) {
        trace.last_mark = from;
    }
}

[[gnu::cold]] void note_step_end(region_trace& trace, std::size_t at) {
    if (!trace.steps.empty() && trace.steps.back().second == region_trace::npos) {
        trace.steps.back().second = at;
    }
}

}  // namespace

// The cursor of one reading. No call that is not inlined is given it, so that its fields may
// stay in registers: a call given its address would keep them all in memory.
struct region_reader::cursor {
    std::string_view line;
    std::size_t at;
    region_state& state;
    std::string& mask;
    bool escaped_end = false;
    bool line_comment = false;
    char switch_sign = 0;
    std::size_t code_end = 0;
    bool masked = false;
    // Where the open token of the literal or comment being read stands on this line, or
    // npos: it is marked with the bytes that follow it, in one fill.
    std::size_t open_at = region_trace::npos;
    region_trace* trace = nullptr;
    // `at` is the first byte from where the reading stands that may open a region.
    bool at_stop = false;
    bool readable = false;  // the line may be read past its end by fifteen bytes or more

    bool starts_with(std::string_view token) const { return begins_with(line, at, token); }
    [[gnu::always_inline]] void mark(std::size_t length, char byte) {
        if (!masked) {
            // The reading emptied the mask: appending copies without assign's checks.
            mask.append(line);
            masked = true;
        }
        std::size_t end = at + length < line.size() ? at + length : line.size();
        std::size_t from = open_at < at ? open_at : at;
        open_at = region_trace::npos;
        std::fill(mask.begin() + static_cast<std::ptrdiff_t>(from),
                  mask.begin() + static_cast<std::ptrdiff_t>(end), byte);
        at = end;
    }
    void step(std::size_t from, std::size_t to, bool marks = false) const {
        if (trace != nullptr) [[unlikely]] {
            note_step(*trace, from, to, marks);
        }
    }
    // A literal or comment whose step is open ends where code goes on.
    void end_step() const {
        if (trace != nullptr) [[unlikely]] {
            note_step_end(*trace, at);
        }
    }
};

bool region_trace::reads_alike_from(std::size_t at, bool word_openers) const {
    auto after =
        std::upper_bound(steps.begin(), steps.end(), at,
                         [](std::size_t point, const std::pair<std::size_t, std::size_t>& s) {
                             return point < s.first;
                         });
    if (after == steps.begin()) {
        return true;
    }
    const auto& step = *(after - 1);
    return step.second <= at || (step.first == at && !word_openers);
}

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
        } else {
            verbatim_opens_.push_back(&entry.open);
            verbatim_starts_.add(entry.open);
            verbatim_leads_.add(entry.open);
        }
    }
    if (!verbatim_opens_.empty()) {
        for (int byte = 0; byte < 256; ++byte) {
            if (is_white_space(static_cast<unsigned char>(byte))) {
                char c = static_cast<char>(byte);
                verbatim_leads_.add(std::string_view(&c, 1));
            }
        }
    }
    if (rules.code_escape != 0) {
        open_starts_.add(std::string_view(&rules.code_escape, 1));
    }
    switch_bytes_checked_ = 3;
    for (const std::string& prefix : rules.switches) {
        switch_bytes_checked_ = std::min(switch_bytes_checked_, prefix.size() + 1);
    }
    switch_bytes_checked_ = std::max<std::size_t>(switch_bytes_checked_, 2);
    for (const std::string& prefix : rules.switches) {
        for (std::size_t k = 0; k < switch_bytes_.size(); ++k) {
            if (k < prefix.size()) {
                switch_bytes_[k].add(std::string_view(prefix).substr(k));
            } else if (k == prefix.size()) {
                switch_bytes_[k].add("+");
                switch_bytes_[k].add("-");
            }
        }
    }
    list_openers();
    list_seconds();
    list_line_comment_starts();
    list_ends();
}

void region_reader::list_ends() {
    for (const region_entry& entry : rules_.regions) {
        region_ends ends;
        ends.kind = entry.kind;
        ends.open_size = entry.open.size();
        if (entry.kind == region_kind::literal && !entry.close.empty()) {
            ends.close = entry.close[0];
            ends.escape = entry.escape;
            ends.one_byte_close = entry.close.size() == 1;
            ends.doubled = entry.doubled;
#if defined(__SSE2__)
            // Without an escape byte the close byte stands in for it.
            ends.blocks = {{_mm_set1_epi8(ends.close),
                            _mm_set1_epi8(ends.escape != 0 ? ends.escape : ends.close)}};
#endif
        }
        ends_.push_back(ends);
    }
}

// The bytes whose open tokens all begin line comments, other than the escape: at such a byte
// the line is code up to a line comment, or a byte of code.
void region_reader::list_line_comment_starts() {
    for (int byte = 0; byte < 256; ++byte) {
        auto from = opener_from_[static_cast<std::size_t>(byte)];
        auto to = opener_from_[static_cast<std::size_t>(byte) + 1];
        bool all = from != to && static_cast<char>(byte) != rules_.code_escape;
        for (std::size_t k = from; k < to; ++k) {
            all = all && rules_.regions[openers_[k].entry].kind == region_kind::line_comment;
        }
        if (all) {
            char c = static_cast<char>(byte);
            line_comment_starts_.add(std::string_view(&c, 1));
        }
    }
}

void region_reader::list_openers() {
    for (int byte = 0; byte < 256; ++byte) {
        opener_from_[static_cast<std::size_t>(byte)] = static_cast<std::uint16_t>(openers_.size());
        std::vector<std::uint16_t> found;
        for (std::size_t i = 0; i < rules_.regions.size(); ++i) {
            const region_entry& entry = rules_.regions[i];
            if (entry.kind != region_kind::verbatim && !entry.open.empty() &&
                static_cast<unsigned char>(entry.open[0]) == byte) {
                found.push_back(static_cast<std::uint16_t>(i));
            }
        }
        std::stable_sort(found.begin(), found.end(), [this](std::uint16_t a, std::uint16_t b) {
            return rules_.regions[a].open.size() > rules_.regions[b].open.size();
        });
        for (std::uint16_t i : found) {
            const region_entry& entry = rules_.regions[i];
            openers_.push_back({i, entry.open.size(), entry.open.size() >= 2 ? entry.open[1] : '\0',
                                entry.word_only});
        }
        const bool sole = found.size() == 1 && rules_.regions[found[0]].open.size() == 1 &&
                          !rules_.regions[found[0]].word_only;
        sole_opener_[static_cast<std::size_t>(byte)] =
            sole ? static_cast<std::int16_t>(found[0]) : std::int16_t{-1};
    }
    opener_from_[256] = static_cast<std::uint16_t>(openers_.size());
}

void region_reader::list_seconds() {
    for (int byte = 0; byte < 256; ++byte) {
        auto from = opener_from_[static_cast<std::size_t>(byte)];
        auto to = opener_from_[static_cast<std::size_t>(byte) + 1];
        // The openers are listed longest first, so the last is the shortest.
        if (from == to || openers_[to - 1u].size < 2 ||
            static_cast<char>(byte) == rules_.code_escape) {
            continue;
        }
        std::string next;
        for (std::size_t k = from; k < to; ++k) {
            char c = openers_[k].second;
            if (next.find(c) == std::string::npos) {
                next.push_back(c);
            }
        }
        if (next.size() <= 2) {
            seconds_[static_cast<std::size_t>(byte)] = {false, next.front(), next.back()};
        }
    }
}

bool region_reader::read_block_line(line_reading& reading, std::string_view line,
                                    region_state& state, std::string& mask) const {
    if (state.verbatim || !state.heredocs.empty()) {
        return false;
    }
    const auto open = static_cast<std::size_t>(state.open);
    const region_entry& entry = rules_.regions[open];
    const char other = entry.nests ? entry.open[0] : entry.close[0];
    int depth = state.depth;
    for (std::size_t p = 0; p < line.size();) {
        p = find_either(line, p, entry.close[0], other);
        if (p >= line.size()) {
            break;
        }
        if (entry.nests && begins_with(line, p, entry.open)) {
            ++depth;
            p += entry.open.size();
        } else if (begins_with(line, p, entry.close)) {
            if (depth <= 1) {
                return false;
            }
            --depth;
            p += entry.close.size();
        } else {
            ++p;
        }
    }
    state.depth = depth;
    reading = line_reading{};
    reading.start = line_start::comment;
    reading.ends_in_code = false;
    reading.opens_comment = true;
    mask.clear();
    // The line holds no code, past whose end a reader of code only has nothing read.
    if (code_only_) {
        return true;
    }
    // Copied and filled as read_from marks a line: measured, an assign of as many comment
    // bytes made the whole run slower.
    mask.append(line);
    std::fill(mask.begin(), mask.end(), comment_byte);
    reading.plain = line.empty();
    return true;
}

bool region_reader::read_to_line_comment(line_reading& reading, std::string_view line,
                                         std::size_t stop) const {
    if (line[stop] == rules_.code_escape) {
        return false;
    }
    int index = opening_at(line, stop);
    if (index < 0 || ends_[static_cast<std::size_t>(index)].kind != region_kind::line_comment) {
        return false;
    }
    reading.ends_in_code = false;
    reading.code_end = stop;
    if (may_switch(line, stop)) {
        reading.switch_sign = switch_sign_at(line, stop);
    }
    return true;
}

void region_reader::read_from(line_reading& reading, std::string_view line, std::size_t stop,
                              region_state& state, std::string& mask, bool source_line,
                              region_trace* trace, bool readable) const {
    if (trace != nullptr) {
        trace->steps.clear();
        trace->last_mark = region_trace::npos;
        trace->last_switch = region_trace::npos;
    }
    // Whoever found the stop knew the line to begin in code, to be no verbatim line and to be
    // no heredoc body.
    bool verbatim = false;
    if (stop == not_searched) {
        if (source_line && !state.heredocs.empty()) {
            read_heredoc_body(line, state, mask);
            reading.start = line_start::heredoc;
            reading.ends_in_code = false;
            reading.plain = false;
            return;
        }
        verbatim = source_line && (state.verbatim || (state.open < 0 && starts_verbatim(line)));
        stop = !verbatim && state.open < 0 ? skip_code(line, 0, trace) : 0;
    }
    read_rest(reading, line, stop, state, mask, verbatim, trace, readable);
}

void region_reader::read_rest(line_reading& reading, std::string_view line, std::size_t from,
                              region_state& state, std::string& mask, bool verbatim,
                              region_trace* trace, bool readable) const {
    if (verbatim) {
        reading.start = line_start::verbatim;
    } else if (state.open >= 0) {
        bool literal = ends_[static_cast<std::size_t>(state.open)].kind == region_kind::literal;
        reading.start = literal ? line_start::literal : line_start::comment;
    }
    state.verbatim = false;
    if (from == line.size() && !verbatim && state.open < 0) {
        reading.code_end = line.size();
        return;
    }
    cursor c{line, from, state, mask};
    c.trace = trace;
    c.readable = readable;
    c.at_stop = !verbatim && state.open < 0;
    while (c.at < line.size()) {
        if (state.open < 0) {
            c.end_step();
            read_code(c);
        } else if (ends_[static_cast<std::size_t>(state.open)].kind == region_kind::literal) {
            read_literal(c);
        } else {
            read_block(c);
        }
    }
    c.end_step();
    if (c.open_at != region_trace::npos) {
        // The open token ends the line.
        bool literal = ends_[static_cast<std::size_t>(state.open)].kind == region_kind::literal;
        c.mark(0, literal ? literal_byte : comment_byte);
    }
    end_line(c, reading);
    // A backslash at the very end carries a verbatim line over, as the C preprocessor does.
    state.verbatim = verbatim && !line.empty() && line.back() == '\\';
}

bool region_reader::starts_verbatim(std::string_view line) const {
    if (verbatim_opens_.empty()) {
        return false;
    }
    std::size_t start = 0;
    while (start < line.size() && is_white_space(static_cast<unsigned char>(line[start]))) {
        ++start;
    }
    if (start == line.size() || !verbatim_starts_.contains(line[start])) {
        return false;
    }
    for (const std::string* open : verbatim_opens_) {
        if (begins_with(line, start, *open)) {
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
inline int region_reader::opening_at(std::string_view line, std::size_t at) const {
    auto byte = static_cast<unsigned char>(line[at]);
    if (sole_opener_[byte] >= 0) {
        return sole_opener_[byte];
    }
    for (std::size_t k = opener_from_[byte]; k < opener_from_[byte + 1u]; ++k) {
        const opener& o = openers_[k];
        // Most tokens are of two bytes at most, told apart by their second byte.
        if (o.size >= 2 && (at + 1 >= line.size() || line[at + 1] != o.second)) {
            continue;
        }
        if (o.size > 2 && !begins_with(line, at, rules_.regions[o.entry].open)) {
            continue;
        }
        if (o.word_only && at > 0 && !is_word_break(line[at - 1])) {
            continue;
        }
        return o.entry;
    }
    return -1;
}

void region_reader::read_code(cursor& c) const {
    c.code_end = c.line.size();
    while (c.at < c.line.size()) {
        if (!c.at_stop) {
            c.at = c.readable ? skip_to_open<true>(c.line, c.at) : skip_code(c.line, c.at, c.trace);
        }
        c.at_stop = false;
        if (c.at >= c.line.size()) {
            return;
        }
        if (c.line[c.at] == rules_.code_escape) {
            c.step(c.at, c.at + 2);
            c.at += 2;
            continue;
        }
        int index = opening_at(c.line, c.at);
        if (index < 0) {
            c.step(c.at, c.at + 1);
            ++c.at;
            continue;
        }
        const region_ends& ends = ends_[static_cast<std::size_t>(index)];
        switch (ends.kind) {
            case region_kind::line_comment:
                c.step(c.at, c.line.size(), true);
                c.code_end = c.at;
                if (may_switch(c.line, c.at)) {
                    note_switch(c);
                }
                c.line_comment = true;
                if (!code_only_ || c.trace != nullptr) {
                    c.mark(c.line.size() - c.at, comment_byte);
                }
                c.at = c.line.size();
                return;
            case region_kind::heredoc: {
                std::size_t from = c.at;
                std::size_t end = read_heredoc_start(
                    c.line, c.at, rules_.regions[static_cast<std::size_t>(index)], c.state);
                bool marks = end != region_trace::npos;
                if (marks) {
                    c.mark(end - c.at, literal_byte);
                } else {
                    c.at += ends.open_size;
                }
                c.step(from, c.at, marks);
                continue;
            }
            case region_kind::literal:
            case region_kind::block_comment:
                c.step(c.at, region_trace::npos, true);
                c.code_end = c.at + ends.open_size;
                if (ends.kind == region_kind::block_comment && may_switch(c.line, c.at)) {
                    note_switch(c);
                }
                c.open_at = c.at;
                c.at += ends.open_size;
                c.state.open = index;
                c.state.depth = 1;
                return;
            case region_kind::verbatim:
                break;
        }
        c.step(c.at, c.at + 1);
        ++c.at;
    }
}

// A comment that opens here with a switch text and a + or a - switches formatting.
inline void region_reader::note_switch(cursor& c) const {
    if (char sign = switch_sign_at(c.line, c.at); sign != 0) {
        c.switch_sign = sign;
        if (c.trace != nullptr) [[unlikely]] {
            c.trace->last_switch = c.at;
        }
    }
}

// The sign of the switch text that stands at `at`, or 0 where none does. The reading's
// cursor is not handed on, so that it may stay in registers.
char region_reader::switch_sign_at(std::string_view line, std::size_t at) const {
    char found = 0;
    for (const std::string& prefix : rules_.switches) {
        std::size_t sign = at + prefix.size();
        if (sign < line.size() && begins_with(line, at, prefix) &&
            (line[sign] == '+' || line[sign] == '-')) {
            found = line[sign];
        }
    }
    return found;
}

// Where the first close byte or escape byte of a literal stands in `line` from `at` on, or
// the line's end.
std::size_t region_reader::find_literal_stop(const region_ends& ends, std::string_view line,
                                             std::size_t at, bool readable) {
#if defined(__SSE2__)
    if (readable) {
        return find_in_readable_blocks(line, at, ends.blocks);
    }
    return find_in_blocks(line, at, ends.blocks,
                          [&ends](char c) { return c == ends.close || c == ends.escape; });
#else
    (void)readable;
    return find_either(line, at, ends.close, ends.escape != 0 ? ends.escape : ends.close);
#endif
}

// A literal or a comment is marked once, from where the reading stood to where it ends.
void region_reader::read_literal(cursor& c) const {
    const auto open = static_cast<std::size_t>(c.state.open);
    const region_ends& ends = ends_[open];
    const char* bytes = c.line.data();
    const std::size_t size = c.line.size();
    const std::size_t start = c.at;
    std::size_t p = start;
    while (true) {
        p = find_literal_stop(ends, c.line, p, c.readable);
        if (p >= size) {
            c.mark(size - start, literal_byte);
            return;
        }
        if (ends.escape != 0 && bytes[p] == ends.escape) {
            c.escaped_end = p + 1 == size;
            p += 2;
            continue;
        }
        const std::string& close = rules_.regions[open].close;
        if (ends.one_byte_close || begins_with(c.line, p, close)) {
            std::size_t length = ends.one_byte_close ? 1 : close.size();
            if (ends.doubled && begins_with(c.line, p + length, close)) {
                p += 2 * length;
                continue;
            }
            c.mark(p + length - start, literal_byte);
            c.state.open = -1;
            return;
        }
        ++p;
    }
}

void region_reader::read_block(cursor& c) const {
    const region_entry& entry = rules_.regions[static_cast<std::size_t>(c.state.open)];
    const std::size_t size = c.line.size();
    const std::size_t start = c.at;
    std::size_t p = start;
    while (p < size) {
        p = find_either(c.line, p, entry.close[0], entry.nests ? entry.open[0] : entry.close[0]);
        if (p >= size) {
            break;
        }
        if (entry.nests && begins_with(c.line, p, entry.open)) {
            ++c.state.depth;
            p += entry.open.size();
            continue;
        }
        if (begins_with(c.line, p, entry.close)) {
            p += entry.close.size();
            if (--c.state.depth <= 0) {
                c.state.open = -1;
                c.state.depth = 0;
                c.mark(p - start, comment_byte);
                return;
            }
            continue;
        }
        ++p;
    }
    c.mark(size - start, comment_byte);
}

// A heredoc operator with its word at `at`: the body starts on the next line, which `state`
// is told; the end of the word is returned. npos for "<<<" and for an operator without a
// word, such as a shift in arithmetic.
std::size_t region_reader::read_heredoc_start(std::string_view line, std::size_t at,
                                              const region_entry& entry,
                                              region_state& state) const {
    constexpr std::size_t none = region_trace::npos;
    std::size_t p = at + entry.open.size();
    if (p < line.size() && line[p] == '<') {
        return none;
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
        return none;
    }
    if (line[p] == '\'' || line[p] == '"') {
        std::size_t close = line.find(line[p], p + 1);
        if (close == std::string_view::npos) {
            return none;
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
        return none;
    }
    state.heredocs.push_back(std::move(wait));
    return p;
}

void region_reader::end_line(cursor& c, line_reading& reading) const {
    reading.ends_in_code = !c.line_comment;
    reading.switch_sign = c.switch_sign;
    reading.code_end = c.code_end;
    reading.plain = !c.masked;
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
