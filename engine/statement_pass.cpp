// Continued lines: a statement that goes on past its line, the lines inside an unclosed
// bracket, and the statements under labels that stand one step in.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/formatter.h"
#include "engine/text_part.h"
#include "rules/scan.h"

namespace pralo {

namespace {

bool code_byte(char c) {
    return c != comment_byte && !is_white_space(static_cast<unsigned char>(c));
}

std::size_t code_start(std::string_view code) {
    std::size_t start = 0;
    while (start < code.size() && !code_byte(code[start])) {
        ++start;
    }
    return start;
}

// The word at `start`, or nothing when none begins there.
std::string_view word_at(std::string_view code, std::size_t start) {
    std::size_t end = start;
    while (end < code.size() && is_word_byte(code[end])) {
        ++end;
    }
    return text_part(code, start, end - start);
}

// The first word of the code, or nothing when it begins otherwise.
std::string_view first_word(std::string_view code) {
    return word_at(code, code_start(code));
}

// The word after the first, as the if of "else if".
std::string_view second_word(std::string_view code) {
    std::string_view first = first_word(code);
    if (first.empty()) {
        return first;
    }
    std::size_t after = static_cast<std::size_t>(first.data() + first.size() - code.data());
    return first_word(text_part(code, after));
}

// `text` is `upper`, whose letters are in upper case, with letters in either case.
bool equal_to_upper(std::string_view text, std::string_view upper) {
    if (text.size() != upper.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (upper_char(text[i]) != upper[i]) {
            return false;
        }
    }
    return true;
}

// `word`, which some token begins with the byte of, compared with those tokens.
bool begins_one_of(std::string_view word, const token_list& words) {
    const auto& tokens = words.upper_tokens();
    for (const std::uint32_t* i = words.begin_starting(word.front());
         i != words.end_starting(word.front()); ++i) {
        if (equal_to_upper(word, tokens[*i])) {
            return true;
        }
    }
    return false;
}

// Most words, and the empty word of a line that needs none, begin with no token's first
// byte: that test stays inline.
[[gnu::always_inline]] inline bool is_one_of(std::string_view word, const token_list& words) {
    return words.may_begin(word) && begins_one_of(word, words);
}

// `code` ends with `token`, in upper case, a word token as a whole word, letters in either
// case. Their last bytes are the same already.
bool ends_with_token(std::string_view code, std::string_view token) {
    if (token.size() > code.size()) {
        return false;
    }
    std::size_t at = code.size() - token.size();
    // From the end, where a token that differs mostly differs first.
    for (std::size_t i = token.size() - 1; i-- > 0;) {
        if (upper_char(code[at + i]) != token[i]) {
            return false;
        }
    }
    return !is_word_byte(token.front()) || at == 0 || !is_word_byte(code[at - 1]);
}

// `code`, which some token ends with the last byte of, against those tokens.
bool ends_with_some(std::string_view code, const token_list& list) {
    const auto& tokens = list.upper_tokens();
    char last = code.back();
    for (const std::uint32_t* i = list.begin_ending(last); i != list.end_ending(last); ++i) {
        if (ends_with_token(code, tokens[*i])) {
            return true;
        }
    }
    return false;
}

// Only the tokens that end with the code's last byte are tried, and none where that byte
// is a token of its own. Most lines are told by their last byte alone, inline.
[[gnu::always_inline]] inline bool ends_with_one_of(std::string_view code, const token_list& list) {
    if (!list.may_end(code)) {
        return false;
    }
    return list.ends_surely(code.back()) || ends_with_some(code, list);
}

// With `at` inside the code or at its end.
bool opens_at(std::string_view code, std::size_t at, std::string_view token) {
    if (code.size() - at < token.size()) {
        return false;
    }
    // Brackets are mostly one byte, which needs no call of memcmp.
    if (token.size() == 1) {
        return code[at] == token[0];
    }
    return std::char_traits<char>::compare(code.data() + at, token.data(), token.size()) == 0;
}

}  // namespace

// Inside a bracket a line stands where the innermost one says; a line that begins by
// closing it stands where the bracket's own line stood.
std::int16_t formatter::bracket_indentation() const {
    const open_bracket& inner = brackets_.back();
    std::string_view code = scan_text();
    for (const bracket_pair& pair : rules_.style.brackets) {
        if (opens_at(code, 0, pair.close)) {
            return static_cast<std::int16_t>(inner.line_indentation);
        }
    }
    return static_cast<std::int16_t>(inner.column);
}

// Notes the bracket that ends before `after`.
void formatter::open_bracket_before(std::string_view code, std::size_t after, int line_indent) {
    std::size_t rest = after;
    while (rest < code.size() && !code_byte(code[rest])) {
        ++rest;
    }
    // A bracket that ends its line has nothing to align to.
    bool align = rules_.style.bracket == bracket_style::align && rest < code.size();
    int column = align ? line_indent + static_cast<int>(after) : line_indent + rules_.auto_indent;
    brackets_.push_back(open_bracket{column, line_indent});
}

// Where the bracket at `at` ends, the bracket noted; `at` + 1 when none stands there.
std::size_t formatter::note_bracket_at(std::string_view code, std::size_t at, int line_indent) {
    for (const bracket_pair& pair : rules_.style.brackets) {
        if (opens_at(code, at, pair.open)) {
            open_bracket_before(code, at + pair.open.size(), line_indent);
            return at + pair.open.size();
        }
        if (opens_at(code, at, pair.close)) {
            if (!brackets_.empty()) {
                brackets_.pop_back();
            }
            return at + pair.close.size();
        }
    }
    return at + 1;
}

// Brackets of one byte, which the byte alone tells. Most lines close what they open: an open
// waits here until the line is done, and only those the line leaves open are noted.
void formatter::note_single_brackets(std::string_view code, int line_indent) {
    const byte_finder& starts = bracket_bytes_.starts();
    std::array<std::size_t, pending_opens> pending;
    std::size_t depth = 0;
    for (std::size_t block = 0; block < code.size(); block += 16) {
        for (unsigned hits = starts.hits(code, block); hits != 0; hits &= hits - 1) {
            const std::size_t at = block + static_cast<std::size_t>(__builtin_ctz(hits));
            const bool opens = bracket_bytes_.role_of(code[at]) == bracket_bytes::role::opens;
            if (!opens && depth == 0) {
                if (!brackets_.empty()) {
                    brackets_.pop_back();
                }
                continue;
            }
            pending[depth] = at + 1;
            depth = opens ? depth + 1 : depth - 1;
            if (depth == pending_opens) {
                note_pending_opens(code, pending.data(), depth, line_indent);
                depth = 0;
            }
        }
    }
    if (depth != 0) {
        note_pending_opens(code, pending.data(), depth, line_indent);
    }
}

void formatter::note_pending_opens(std::string_view code, const std::size_t* afters,
                                   std::size_t count, int line_indent) {
    for (std::size_t i = 0; i < count; ++i) {
        open_bracket_before(code, afters[i], line_indent);
    }
}

template <statement_plan plan>
void formatter::note_brackets(std::string_view code, std::size_t indentation) {
    if constexpr (plan.brackets == bracket_walk::none) {
        return;
    }
    const byte_finder& starts = bracket_bytes_.starts();
    const auto line_indent = static_cast<int>(indentation);
#if defined(__SSE2__)
    if constexpr (plan.brackets == bracket_walk::single_bytes) {
        note_single_brackets(code, line_indent);
        return;
    }
#endif
    const bracket_walk walk = walk_of_brackets();
    if (walk == bracket_walk::none) {
        return;
    }
#if defined(__SSE2__)
    if (walk == bracket_walk::single_bytes) {
        note_single_brackets(code, line_indent);
        return;
    }
    // The bytes that may begin a bracket, sixteen at a time; those that begin inside one
    // already noted are passed over.
    if (starts.in_blocks()) {
        std::size_t next = 0;
        for (std::size_t block = 0; block < code.size(); block += 16) {
            for (unsigned hits = starts.hits(code, block); hits != 0; hits &= hits - 1) {
                std::size_t at = block + static_cast<std::size_t>(__builtin_ctz(hits));
                if (at >= next) {
                    next = note_bracket_at(code, at, line_indent);
                }
            }
        }
        return;
    }
#endif
    for (std::size_t at = starts.find_in(code, 0); at < code.size();
         at = starts.find_in(code, at)) {
        at = note_bracket_at(code, at, line_indent);
    }
}

bool formatter::opens_body(std::string_view code) const {
    if (body_openers_.tokens().empty()) {
        return code.back() == ')' || is_word_byte(code.back());
    }
    return ends_with_one_of(code, body_openers_);
}

std::int16_t formatter::followed_indentation() {
    return followed_indentation_as<any_plan>(scan_text());
}

void formatter::follow_statement(std::size_t indentation) {
    follow_statement_as<any_plan>(scan_text(), indentation);
}

// One call for both, which find the line's code once.
template <statement_plan plan>
std::size_t formatter::follow_direct_line_as(formatter& self) {
    std::string_view code = self.direct_scan_text();
    std::size_t prefix = self.taken_indentation(self.followed_indentation_as<plan>(code));
    self.follow_statement_as<plan>(code, prefix);
    return prefix;
}

// How the template's brackets are found: not at all where it names none.
bracket_walk formatter::walk_of_brackets() const {
    const byte_finder& starts = bracket_bytes_.starts();
    if (starts.empty()) {
        return bracket_walk::none;
    }
#if defined(__SSE2__)
    if (starts.in_blocks() && bracket_bytes_.single_bytes()) {
        return bracket_walk::single_bytes;
    }
#endif
    return bracket_walk::any;
}

// The plan that leaves out each rule the template does not use. Where brackets are walked in
// any way, which few templates ask for, every rule is looked at.
formatter::direct_follow formatter::choose_direct_follow() const {
    statement_plan plan;
    plan.brackets = walk_of_brackets();
    if (plan.brackets == bracket_walk::any) {
        return &follow_direct_line_as<any_plan>;
    }
    if (sections_.tokens().empty()) {
        plan.words = body_openers_.tokens().empty() ? first_words::none : first_words::body_openers;
    }
    if (!rules_.style.continues_statements()) {
        plan.ends = statement_end::none;
    } else {
        plan.ends =
            continue_tokens_.tokens().empty() ? statement_end::ends : statement_end::continues;
    }
    static constexpr auto follows = []<std::size_t... number>(std::index_sequence<number...>) {
        return std::array<direct_follow, made_plans>{&follow_direct_line_as<made_plan(number)>...};
    }
    (std::make_index_sequence<made_plans>());
    return follows[made_plan_number(plan)];
}

// Before the line's indentation is known; the line's first word is read once for both.
template <statement_plan plan>
std::int16_t formatter::followed_indentation_as(std::string_view code) {
    if (plan.brackets != bracket_walk::none && starts_block_) {
        brackets_.clear();
    }
    std::string_view word;
    if constexpr (plan.words != first_words::none) {
        // Most lines begin with no word of either list, and the word is needed only where a
        // section is open then.
        std::size_t start = code_start(code);
        std::string_view begin = text_part(code, start);
        bool word_needed = body_openers_.may_begin(begin);
        if constexpr (plan.words == first_words::any) {
            word_needed = section_base_ >= 0 || sections_.may_begin(begin) || word_needed;
        }
        if (word_needed) {
            word = word_at(code, start);
        }
    }
    // Without section words no section is ever open.
    if constexpr (plan.words == first_words::any) {
        follow_sections(word);
    }
    leave_body<plan>(word);
    return inside_bracket<plan>() ? bracket_indentation() : line_indentation();
}

// Before the line's indentation is known. A section that something else has left, such as
// a routine's reset to the margin, is over.
void formatter::follow_sections(std::string_view word) {
    const auto step = rules_.auto_indent;
    if (section_base_ >= 0 && current_indent < section_base_ + step) {
        section_base_ = -1;
    }
    if (is_one_of(word, sections_)) {
        if (section_base_ >= 0) {
            current_indent = section_base_;
        }
        section_base_ = current_indent;
        pending_indent = static_cast<std::int16_t>(pending_indent + step);
        return;
    }
    if (section_base_ < 0 || word.empty()) {
        return;
    }
    if (is_one_of(word, block_openers_)) {
        current_indent = section_base_;
        section_base_ = -1;
    }
}

bool formatter::ends_statement(std::string_view code) const {
    return ends_with_one_of(code, statement_ends_);
}

// Called once a code line's indentation is known: what the lines after it continue.
template <statement_plan plan>
void formatter::follow_statement_as(std::string_view code, std::size_t indentation) {
    if (starts_block_) {
        body_depth_ = 0;
        wrapped_ = false;
    }
    note_brackets<plan>(code, indentation);
    work_leaves_bracket_ = inside_bracket<plan>();
    if constexpr (plan.ends == statement_end::none) {
        return;
    }
    if (inside_bracket<plan>() ||
        (plan.ends == statement_end::any && !rules_.style.continues_statements())) {
        return;
    }
    std::size_t end = code.size();
    while (end > 0 && !code_byte(code[end - 1])) {
        --end;
    }
    if (end == 0) {
        return;
    }
    code = text_part(code, 0, end);
    if (plan.ends == statement_end::continues ||
        (plan.ends == statement_end::any && !continue_tokens_.tokens().empty())) {
        body_depth_ = 0;
        wrapped_ = ends_with_one_of(code, continue_tokens_);
        return;
    }
    bool outer = current_indent + pending_indent <= 0;
    if (outer || ends_statement(code)) {
        body_depth_ = 0;
        wrapped_ = false;
    } else if (!wrapped_ && opens_body(code)) {
        // A condition or a keyword such as else: a body of one statement follows.
        if (is_one_of(first_word(code), conditions_) || is_one_of(second_word(code), conditions_)) {
            condition_depths_.push_back(body_depth_);
        }
        ++body_depth_;
    } else {
        wrapped_ = true;
    }
}

// Before the line's indentation is known: an else ends the statement before it and the
// body that statement was. A line that begins with a word that opens a body, as else,
// ends the body before it.
template <statement_plan plan>
void formatter::leave_body(std::string_view word) {
    if (inside_bracket<plan>()) {
        return;
    }
    if (plan.words == first_words::none || !is_one_of(word, body_openers_)) {
        // The conditions at this line's level or deeper are over; only the statement ends
        // note any.
        if constexpr (plan.ends == statement_end::ends || plan.ends == statement_end::any) {
            while (!condition_depths_.empty() && condition_depths_.back() >= continuation_depth) {
                condition_depths_.pop_back();
            }
        }
        return;
    }
    if (!condition_depths_.empty()) {
        body_depth_ = condition_depths_.back();
        condition_depths_.pop_back();
    } else if (body_depth_ > 0) {
        --body_depth_;
    }
    wrapped_ = false;
    continuation_depth = body_depth_;
}

std::int16_t formatter::next_continuation() const {
    auto depth = static_cast<std::int16_t>(body_depth_ + (wrapped_ ? 1 : 0));
    return static_cast<std::int16_t>(depth + (continuation_flag ? 1 : 0));
}

// The first label of a level moves the level one step in for the statements under it.
void formatter::enter_label(std::string_view token) {
    const auto& labels = rules_.style.labels;
    if (std::find(labels.begin(), labels.end(), token) == labels.end()) {
        return;
    }
    if (label_levels_.empty() || label_levels_.back() != current_indent) {
        current_indent = static_cast<std::int16_t>(current_indent + rules_.auto_indent);
        label_levels_.push_back(current_indent);
    }
}

// A block that closes at a level of labels closes that level too.
void formatter::leave_labels() {
    if (!label_levels_.empty() && label_levels_.back() == current_indent) {
        current_indent = static_cast<std::int16_t>(current_indent - rules_.auto_indent);
        label_levels_.pop_back();
    }
}

}  // namespace pralo
