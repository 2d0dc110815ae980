#include <algorithm>

#include "engine/formatter.h"
#include "rules/scan.h"

namespace pralo {

namespace {

std::int16_t add16(std::int16_t a, std::int16_t b) {
    return static_cast<std::int16_t>(a + b);
}

std::uint16_t chosen_actions(const keyword_entry& keyword, bool first_token) {
    if (first_token && (keyword.actions & action_first_on_line) != 0) {
        return keyword.first_actions;
    }
    return keyword.actions;
}

bool has(std::uint16_t actions, std::uint16_t bits) {
    return (actions & bits) != 0;
}

}  // namespace

// Every token of a plain scan is processed and needs no finishing. The walk keeps its place
// in locals and hands a token to the scan only when it is a keyword, so the scan needs no
// start: only act_on_keyword reads it, and the build of the line starts it anew.
void formatter::plain_keyword_pass(std::size_t at, bool first_token) {
    for (;;) {
        std::string_view text = keyword_text();
#if defined(__SSE2__)
        keyword_step step = keywords_in_words_ ? walk_windows(text, at, first_token)
                                               : walk_text(text, at, first_token);
#else
        keyword_step step = walk_text(text, at, first_token);
#endif
        if (step != keyword_step::line_joined) {
            return;
        }
        // The walk goes on over what followed the keyword, now at the line's start.
        at = scan_.position;
        first_token = false;
    }
}

#if defined(__SSE2__)
// The plain walk where keywords all begin as words do (see walk_windows); most lines are one
// window long.
void formatter::word_keyword_pass(std::string_view text) {
    keyword_step step =
        text.size() < byte_classes::most_bits ? walk_window(text) : walk_windows(text, 0, true);
    if (step == keyword_step::line_joined) {
        // The walk goes on over what followed the keyword, now at the line's start.
        plain_keyword_pass(scan_.position, false);
    }
}

// walk_windows() over a text shorter than a window, from its start. Its end is marked as the
// end of a token, which spares each word the test whether it runs to the end.
formatter::keyword_step formatter::walk_window(std::string_view text) {
    byte_classes::line_words words{};
    scan_.classes().read_words(text, words);
    words.ends |= std::uint64_t{1} << text.size();
    std::size_t at = 0;
    bool first_token = true;
    return walk_words<true>(text, 0, text.size(), words, at, first_token);
}
#endif

// The walk of `text` token by token; most lines are short enough to be cut by their bits.
formatter::keyword_step formatter::walk_text(std::string_view text, std::size_t at,
                                             bool first_token) {
    const byte_classes& classes = scan_.classes();
    std::uint64_t ends = 0;
    if (classes.read_bits(text, ends)) {
        return walk_keywords(text, at, first_token,
                             [&classes, ends](std::string_view line, std::size_t& start) {
                                 return classes.token_end(line, start, ends);
                             });
    }
    return walk_keywords(text, at, first_token, [this](std::string_view line, std::size_t& start) {
        return scan_.cut(line, start);
    });
}

// The plain walk over the tokens of `text` from `at` on, cut by `cut`: a walk of its own for
// each way of cutting, so that the loop tests no more than its cut needs. Gives what ended
// it, go_on at the end of the text.
template <typename token_cut>
formatter::keyword_step formatter::walk_keywords(std::string_view text, std::size_t at,
                                                 bool first_token, token_cut cut) {
    for (;;) {
        std::size_t start = at;
        std::size_t end = cut(text, start);
        if (start >= text.size()) {
            return keyword_step::go_on;
        }
        at = end;
        const keyword_hit* hit = keywords_.find_hit({text.data() + start, end - start});
        if (hit != nullptr) [[unlikely]] {
            scan_.take(text, start, end);
            keyword_step step = act_on_keyword(*hit, first_token);
            if (step != keyword_step::go_on) {
                return step;
            }
            at = scan_.position;
        }
        first_token = false;
    }
}

#if defined(__SSE2__)
// The walk of a text whose keywords all begin as words do: only its words are looked at,
// found by their bits in windows of up to most_bits bytes. A window that does not reach the
// text's end ends at its last blank, where no token can go on, or, with none, where its last
// word surely begins.
formatter::keyword_step formatter::walk_windows(std::string_view text, std::size_t at,
                                                bool first_token) {
    const byte_classes& classes = scan_.classes();
    for (std::size_t from = 0; from < text.size();) {
        std::string_view window = text.substr(from, byte_classes::most_bits);
        byte_classes::line_words words{};
        classes.read_words(window, words);
        std::size_t cut = window.size();
        if (from + cut < text.size()) {
            std::uint64_t cuts = words.white & ~std::uint64_t{1};
            if (cuts == 0) [[unlikely]] {
                cuts = words.starts & classes.sure_word_starts() & ~std::uint64_t{1};
            }
            if (cuts == 0) [[unlikely]] {
                return walk_keywords(text, std::max(at, from), first_token,
                                     [this](std::string_view line, std::size_t& start) {
                                         return scan_.cut(line, start);
                                     });
            }
            cut = static_cast<std::size_t>(63 - __builtin_clzll(cuts));
        }
        keyword_step step = walk_words(text, from, cut, words, at, first_token);
        if (step != keyword_step::go_on) {
            return step;
        }
        from += cut;
    }
    return keyword_step::go_on;
}

// The words of `text` that begin in the window of `words` at `from` before `cut`, and at or
// after `at`, which each keyword moves on. With `ends_marked`, the end of every word is marked
// in the window.
template <bool ends_marked>
inline formatter::keyword_step formatter::walk_words(std::string_view text, std::size_t from,
                                                     std::size_t cut,
                                                     const byte_classes::line_words& words,
                                                     std::size_t& at, bool& first_token) {
    auto from_on = [](std::size_t bit) {
        return bit >= byte_classes::most_bits ? 0 : ~std::uint64_t{0} << bit;
    };
    std::uint64_t in_window = ~from_on(cut);
    std::uint64_t starts = words.starts & in_window & from_on(at > from ? at - from : 0);
    // The first token of the text, which may be a delimiter.
    std::size_t first = text.size();
    if (first_token) {
        std::uint64_t tokens = ~words.white & in_window;
        if (tokens != 0) {
            first = from + static_cast<std::size_t>(__builtin_ctzll(tokens));
            first_token = false;
        }
    }
    while (starts != 0) {
        auto bit = static_cast<std::size_t>(__builtin_ctzll(starts));
        starts &= starts - 1;
        std::uint64_t rest = words.ends >> bit;
        std::size_t start = from + bit;
        std::size_t end = !ends_marked && rest == 0
                              ? text.size()
                              : start + static_cast<std::size_t>(__builtin_ctzll(rest));
        const keyword_hit* hit = keywords_.find_hit({text.data() + start, end - start});
        if (hit == nullptr) [[likely]] {
            continue;
        }
        scan_.take(text, start, end);
        keyword_step step = act_on_keyword(*hit, start == first);
        if (step != keyword_step::go_on) {
            return step;
        }
        at = scan_.position;
        starts &= from_on(at - from);
    }
    return keyword_step::go_on;
}
#endif

#if defined(__SSE2__)
// Only the bytes where a keyword may begin are looked at, sixteen at a time: where no
// delimiter is longer than a byte, whether a token begins at a byte is told by the bytes
// beside it, so the tokens between keywords need no cut. Most lines hold no such byte; their
// blocks are tested here, with no registers to save, and the others go on in located_scan.
template <keyword_starts::compares kind>
void formatter::located_keyword_pass(std::string_view text) {
    for (std::size_t block = 0; block < text.size(); block += 16) {
        unsigned found = keywords_.starts().hits_of<kind>(text, block);
        if (found != 0) {
            located_scan<kind>(text, block, found);
            return;
        }
    }
}

template <keyword_starts::compares kind>
void formatter::located_walk(formatter& pass, std::string_view text) {
    pass.located_keyword_pass<kind>(text);
}

// The pass over the blocks of a line from `block` on, whose bits are `found`.
template <keyword_starts::compares kind>
void formatter::located_scan(std::string_view text, std::size_t block, unsigned found) {
    const byte_classes& classes = scan_.classes();
    std::size_t first = 0;
    while (first < text.size() && classes.is_white(text[first])) {
        ++first;
    }
    std::size_t passed = 0;  // the end of the last keyword
    for (;;) {
        for (; found != 0; found &= found - 1) {
            std::size_t start = block + static_cast<std::size_t>(__builtin_ctz(found));
            if (start < passed) {
                continue;
            }
            // Most keywords met are braces and brackets, tokens of one byte wherever they
            // stand.
            std::size_t end = start + 1;
            const keyword_hit* hit = nullptr;
            if (classes.cuts_alone(text[start])) {
                if (classes.is_white(text[start])) {
                    continue;
                }
                hit = keywords_.find_single(text[start]);
            } else if (classes.begins_token(text, start)) {
                end = classes.end_of_token(text, start);
                hit = keywords_.find_hit({text.data() + start, end - start});
            }
            if (hit == nullptr) {
                continue;
            }
            scan_.take(text, start, end);
            keyword_step step = act_on_keyword(*hit, start == first);
            if (step == keyword_step::line_split) {
                return;
            }
            if (step == keyword_step::line_joined) {
                // The scan goes on over what followed the keyword, now at the line's start.
                // The next block begins there: the step below wraps back to it.
                text = keyword_text();
                first = std::string_view::npos;
                passed = scan_.position;
                block = passed - 16;
                break;
            }
            passed = scan_.position;
        }
        block += 16;
        if (block >= text.size()) {
            return;
        }
        found = keywords_.starts().hits_of<kind>(text, block);
    }
}
#endif

// Below the walks it chooses among, so that each is made where it is named.
formatter::keyword_walk formatter::choose_keyword_walk(const keyword_filter& keywords,
                                                       const token_scan& scan, bool in_words) {
    if (keywords.empty()) {
        return [](formatter&, std::string_view) {};
    }
    if (!scan.plain()) {
        return [](formatter& pass, std::string_view text) {
            // Each token of a line that can hold no comment's open token and no lone quote
            // is processed, as the plain walk takes them, with less work a token.
            if (pass.untracked_line_) {
                pass.untracked_walk_(pass, text);
                return;
            }
            pass.scan_.start(promotion::after_every_token);
            pass.tracked_keyword_pass(text);
        };
    }
    return choose_plain_walk(keywords, scan, in_words);
}

formatter::keyword_walk formatter::choose_plain_walk(const keyword_filter& keywords,
                                                     const token_scan& scan, bool in_words) {
    if (keywords.empty()) {
        return [](formatter&, std::string_view) {};
    }
#if defined(__SSE2__)
    const keyword_starts& starts = keywords.starts();
    if (scan.classes().cut_locally() && starts.in_blocks()) {
        return starts.with_kind(
            [](auto kind) -> keyword_walk { return &located_walk<decltype(kind)::value>; });
    }
    if (in_words) {
        return [](formatter& pass, std::string_view text) { pass.word_keyword_pass(text); };
    }
#else
    (void)in_words;
#endif
    return [](formatter& pass, std::string_view) { pass.plain_keyword_pass(); };
}

// The scan of a line with its comments and quotes in it.
void formatter::tracked_keyword_pass(std::string_view text) {
    bool first_token = true;
    while (scan_.next(text)) {
        if (scan_.processed()) {
            const keyword_hit* hit = keywords_.find_hit(scan_.token());
            if (hit != nullptr) {
                keyword_step step = act_on_keyword(*hit, first_token);
                if (step == keyword_step::line_split) {
                    return;
                }
                if (step == keyword_step::line_joined) {
                    text = keyword_text();
                }
            }
            first_token = false;
        }
        scan_.finish_token();
    }
}

// Carries out the actions of a keyword that may split or join the line; a split ends the
// pass, a join shortens the line.
formatter::keyword_step formatter::act_on_breaking_keyword(const keyword_hit& hit,
                                                           bool first_token) {
    std::uint16_t actions = chosen_actions(*hit.entry, first_token);
    if (has(actions, action_cr | action_cb) && !first_token && breaks_allowed()) {
        break_before(actions);
        return keyword_step::line_split;
    }
    mark_keyword(hit, actions, first_token);
    if (has(actions, action_ca) && first_token) {
        if (breaks_allowed() && may_join() && begins_work_text()) {
            join_to_held_line();
            return keyword_step::line_joined;
        }
        return keyword_step::go_on;
    }
    if (has(actions, action_ca | action_cr) && breaks_allowed() &&
        first_nonblank(work_text().substr(scan_.position)) >= 0) {
        split_work(scan_.position, carried_text::npos, carried_text::npos, scan_.position);
        return keyword_step::line_split;
    }
    return keyword_step::go_on;
}

void formatter::mark_keyword(const keyword_hit& hit, bool first_token) {
    mark_keyword(hit, chosen_actions(*hit.entry, first_token), first_token);
}

// The actions that only mark the line and move the indentation.
void formatter::mark_keyword(const keyword_hit& hit, std::uint16_t actions, bool first_token) {
    if (has(actions, action_rs)) {
        current_indent = 0;
    }
    if (has(actions, action_continue)) {
        continuation_flag = true;
    }
    if (has(actions, action_outdent)) {
        outdent_flag = true;
    }
    if (first_token && labels_in_) {
        enter_label(scan_.token());
    }
    if (hit.block >= 0) {
        block_indent(static_cast<std::size_t>(hit.block), first_token);
    }
}

// The keyword and what follows go to the carry slots; the blanks before it stay behind.
void formatter::break_before(std::uint16_t actions) {
    std::size_t start = scan_.token_start();
    std::size_t end = scan_.position;
    std::size_t size = work_text().size();
    if (has(actions, action_cr | action_ca) && end < size) {
        split_work(start, start, end, end);
    } else {
        split_work(start, start, size, carried_text::npos);
    }
}

// A keyword that begins its line goes to the end of the line before; the scan goes on
// over what followed it.
// The first token of the code may follow a literal or a comment, which a join would drop.
bool formatter::begins_work_text() const {
    return !regions_used_ || first_nonblank(work_text()) == static_cast<int>(scan_.token_start());
}

void formatter::join_to_held_line() {
    held_end_kept_ = false;
    held_line().push_back(' ');
    held_line().append(scan_.token());
    if (regions_used_) {
        if (!held_.reading.plain) {
            held_mask().push_back(' ');
            held_mask().append(scan_.token());
        }
        held_.reading.code_end = held_line().size();
    }
    std::size_t end = scan_.position;
    std::string_view line = work_text();
    int rest = first_nonblank(line.substr(end));
    erase_work_front(rest < 0 ? line.size() : end + static_cast<std::size_t>(rest));
    scan_.position = 0;
}

// `block` is the first entry of the block list equal to the keyword, letter case aside.
void formatter::block_indent(std::size_t block, bool first_token) {
    if (first_token) {
        continuation_depth = 0;
        starts_block_ = true;
    }
    bool opens = block % 2 == 0;
    if (!opens && !label_levels_.empty()) {
        leave_labels();
    }
    auto step = static_cast<std::int16_t>(opens ? rules_.auto_indent : -rules_.auto_indent);
    std::int16_t index = rules_.block_list[block].indent_index;
    if (index == 1 || index == 3) {
        current_indent = add16(current_indent, step);
    }
    if (index == 2 || index == 3) {
        pending_indent = add16(pending_indent, step);
    }
    if (!opens && current_indent < 0) {
        current_indent = 0;
    }
}

}  // namespace pralo
