// The formatter state of one run and the passes that every line goes through.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/align_state.h"
#include "engine/bracket_bytes.h"
#include "engine/carried_text.h"
#include "engine/first_bytes.h"
#include "engine/keyword_filter.h"
#include "engine/output.h"
#include "engine/region_reader.h"
#include "engine/rule_tables.h"
#include "engine/run_console.h"
#include "engine/statement_plan.h"
#include "engine/text_index.h"
#include "engine/text_part.h"
#include "engine/token_list.h"
#include "engine/token_scan.h"
#include "rules/format_rules.h"

namespace pralo {

// Whether the first emission, which writes the empty held line of the start, is written.
enum class first_emission { written, left_out };

// Whether a formatted line keeps the blanks the passes leave at its end (an empty line is one
// blank then). Lines copied unformatted are written as read either way.
enum class formatted_ends { as_built, trimmed };

class formatter {
  public:
    formatter(const rule_tables& tables, line_writer& out, run_console& console,
              std::int16_t start_indent, first_emission first = first_emission::written,
              formatted_ends ends = formatted_ends::as_built);
    // The line slots point into the formatter.
    formatter(const formatter&) = delete;
    formatter& operator=(const formatter&) = delete;

    // Moves the next carried line into work_line, from its first non-blank character on;
    // false when both carry slots are empty.
    bool take_carried_line();
    // Numbers a line read from the source and puts it into work_line: as read when the
    // line will be copied, normalised when it will be formatted. raw_text lies outside
    // work_line.
    void start_source_line(std::string_view raw_text);
    // The numbers of the first and the last line formatted, set before the first line; every
    // line is, until it is set.
    void set_line_range(std::int32_t start_line, std::int32_t stop_line) {
        start_line_ = start_line;
        stop_line_ = stop_line;
    }
    // Formats or copies work_line and writes the line before it.
    void line_pass() {
        if (!direct_pass()) {
            held_line_pass();
        }
    }
    // Writes the last held line after the end of the input.
    void final_emission() {
        emit_held_line(emission::last);
        flush_group();
    }
    // Writes the lines that wait to be aligned as a group.
    void flush_group();

    bool formatted_mode() const { return format_on && in_range; }

    // The passes, in the order line_pass() runs them.
    void comment_pass();
    void region_comment_pass();
    void keyword_pass() { keyword_walk_(*this, keyword_text()); }
    void build_line();
    void make_blank_line();
    // Inline, as every line that is formatted takes it.
    std::int16_t line_indentation() const {
        auto step = rules_.auto_indent;
        auto total = static_cast<std::int16_t>(outdent_flag ? -step : 0);
        total = static_cast<std::int16_t>(total + continuation_depth * step);
        total = static_cast<std::int16_t>(total + rules_.left_margin);
        return static_cast<std::int16_t>(total + current_indent);
    }
    void format_switch();
    enum class emission { next, last };
    void emit_held_line(emission which = emission::next);

    // The line written next, and the line being formatted; the two change places at each
    // line, which moves two pointers.
    std::string& held_line() { return *held_slot_; }
    const std::string& held_line() const { return *held_slot_; }
    std::string& work_line() { return *work_slot_; }
    const std::string& work_line() const { return *work_slot_; }

    std::int16_t current_indent = 0;
    std::int16_t pending_indent = 0;
    std::int16_t continuation_depth = 0;
    bool continuation_flag = false;
    bool outdent_flag = false;
    bool format_on = true;
    bool in_range = false;
    bool comment_open = false;
    bool leading_comment = false;
    std::int32_t source_line_number = 0;

  private:
    // What the passes of a line scan: the line itself, or its mask when the template
    // says what is not code.
    // With regions it ends where the code of the line ends, so that a trailing comment
    // is not walked over.
    std::string_view scan_text() const {
        if (!regions_used_) {
            return work_direct_ ? work_view_ : std::string_view(work_line());
        }
        std::string_view text = !work_.reading.plain ? std::string_view(work_mask())
                                : work_direct_       ? work_view_
                                                     : std::string_view(work_line());
        return text_part(text, 0, work_.reading.code_end);
    }
    // The same of a line formatted where it was read, which only a template with regions
    // lets be: one choice fewer.
    std::string_view direct_scan_text() const {
        std::string_view text = work_.reading.plain ? work_view_ : std::string_view(work_mask());
        return text_part(text, 0, work_.reading.code_end);
    }
    std::string_view held_scan_text() const {
        if (!regions_used_) {
            return held_line();
        }
        const std::string& text = held_.reading.plain ? held_line() : held_mask();
        return text_part(text, 0, held_.reading.code_end);
    }
    inline void start_region_line(std::string_view raw_text);
    // Out of line, so that the loop of a template with regions, which never takes it, keeps
    // its reading inlined.
    [[gnu::noinline]] void start_plain_line(std::string_view raw_text);
    void start_copied_line(std::string_view raw_text);
    void start_code_line(std::string_view text);
    void finish_region_line(std::string_view raw_text, std::string_view text, std::size_t start);
    void read_carried_line(int origin);
    // A carried piece that runs to the end of the split line is formatted where it stands in
    // carry_ until the keyword pass is done: work_line is filled only then, with the piece.
    std::string_view work_text() const {
        if (work_carried_) [[unlikely]] {
            return {carry_.text.data() + work_at_, carry_.text.size() - work_at_};
        }
        if (work_direct_) {
            return work_view_;
        }
        return work_line();
    }
    // What the keyword pass scans: scan_text(), or the same of the carried piece.
    std::string_view keyword_text() const {
        return work_carried_ ? carried_scan_text() : scan_text();
    }
    std::string_view carried_scan_text() const;
    // keyword_pass() of a line written at once: it is never carried, so its text is that of
    // a direct line.
    void direct_keyword_pass() { direct_walk_(*this, direct_scan_text()); }
    void read_carried_rest(int origin);
    void fill_work() {
        if (work_carried_) [[unlikely]] {
            fill_carried_work();
        }
    }
    void fill_carried_work();
    // Cuts the work line at `keep`, carrying [line_from, line_to) and the rest from
    // rest_from; npos leaves a slot as it is.
    void split_work(std::size_t keep, std::size_t line_from, std::size_t line_to,
                    std::size_t rest_from);
    void convert_carried_case();
    void carried_comment_pass();
    void convert_carried_comment(std::size_t from);
    // The passes of a line that waits as the held line until the next one is built.
    void held_line_pass();
    void region_line_pass();
    // Formats and writes the work line at once where it is final once built and the line
    // before it is written already; false, with the line left as it is, for any other.
    bool direct_pass();
    void finish_direct_line();
    void write_blank_line();
    // The line where it was read; a short one as a fixed run of bytes, which its reader lets
    // be read past its end. Inline, as every line of code written at once takes it.
    void write_work_view(std::size_t indentation) {
        if (work_view_padded_) {
            out_.write_readable_line(indentation, work_view_);
        } else {
            out_.write_indented_line(indentation, work_view_);
        }
    }
    void region_switch_pass();
    bool may_join() const;
    bool breaks_allowed() const { return !regions_used_ || work_.start == line_start::code; }
    void resize_work(std::size_t size);
    void erase_work_front(std::size_t count);
    void insert_work_blanks(std::size_t at, std::size_t count);
    void place_region_comment();
    void shift_comment_interior();
    std::size_t comment_interior_lead(std::string_view line, int origin) const;
    void note_comment_open();
    std::size_t start_indentation();
    // The indentation a line is given, which takes the outdent of the line.
    std::size_t taken_indentation(std::int16_t indentation) {
        outdent_flag = false;
        return static_cast<std::size_t>(std::max(indentation, std::int16_t{0}));
    }
    std::int16_t followed_indentation();
    // Both steps of the statement pass, for a line that takes nothing between them: what
    // start_indentation() gives, and follow_statement() with it. Out of line, as the line
    // pass it is called from is made with every other pass inlined, and made for the
    // template's rules: a call through a pointer chosen once costs less than the tests of the
    // rules a template leaves out, made at each line.
    std::size_t follow_direct_line() { return direct_follow_(*this); }
    using direct_follow = std::size_t (*)(formatter&);
    template <statement_plan plan>
    static std::size_t follow_direct_line_as(formatter& self);
    direct_follow choose_direct_follow() const;
    bracket_walk walk_of_brackets() const;

    // How a line of the region reading began and ended, kept beside the line.
    struct line_facts {
        line_start start = line_start::code;
        line_reading reading;
        int origin = 0;       // the column where the line's text began in the source
        int open_after = -1;  // the region that goes on to the next line, or -1
    };

    // Statement and bracket continuation, and labels one step in.
    std::int16_t bracket_indentation() const;
    void follow_statement(std::size_t indentation);
    // The steps of the two, given the code of the line, under the rules that `plan` leaves
    // to be looked at; inline in each caller, so that the walk of a line's brackets is no
    // call of its own.
    template <statement_plan plan>
    [[gnu::always_inline]] inline std::int16_t followed_indentation_as(std::string_view code);
    template <statement_plan plan>
    [[gnu::always_inline]] inline void follow_statement_as(std::string_view code,
                                                           std::size_t indentation);
    template <statement_plan plan>
    [[gnu::always_inline]] inline void note_brackets(std::string_view code,
                                                     std::size_t indentation);
    // Some bracket that a line before left open is still open.
    template <statement_plan plan>
    bool inside_bracket() const {
        return plan.brackets != bracket_walk::none && !brackets_.empty();
    }
#if defined(__SSE2__)
    [[gnu::always_inline]] inline void note_single_brackets(std::string_view code, int line_indent);
#endif
    // How many opens of a line may wait to be noted: so many are noted at once.
    static constexpr std::size_t pending_opens = 16;
    void note_pending_opens(std::string_view code, const std::size_t* afters, std::size_t count,
                            int line_indent);
    std::size_t note_bracket_at(std::string_view code, std::size_t at, int line_indent);
    void open_bracket_before(std::string_view code, std::size_t after, int line_indent);
    [[gnu::always_inline]] inline bool ends_statement(std::string_view code) const;
    bool opens_body(std::string_view code) const;
    // Inline too: every line takes both, and most of them do nothing.
    template <statement_plan plan>
    [[gnu::always_inline]] inline void leave_body(std::string_view word);
    [[gnu::always_inline]] inline void follow_sections(std::string_view word);

    // Out of line, so that marking a keyword, which seldom meets a label, saves no registers.
    [[gnu::noinline]] void enter_label(std::string_view token);
    [[gnu::noinline]] void leave_labels();
    std::int16_t next_continuation() const;

    // What a keyword's actions did to the line the keyword pass scans.
    enum class keyword_step { go_on, line_joined, line_split };
    // How the keyword pass walks the lines, chosen once for the run: a call through it costs
    // less than a choice made at each line.
    // It is given what keyword_text() gives, which its caller may know in fewer steps.
    using keyword_walk = void (*)(formatter&, std::string_view);
    static keyword_walk choose_keyword_walk(const keyword_filter& keywords, const token_scan& scan,
                                            bool in_words);
    // The walk of a scan with nothing to track: every token of a line is processed.
    static keyword_walk choose_plain_walk(const keyword_filter& keywords, const token_scan& scan,
                                          bool in_words);
    // Out of line, so that the plain walk of the keyword pass stays small.
    [[gnu::noinline]] void tracked_keyword_pass(std::string_view text);
#if defined(__SSE2__)
    template <keyword_starts::compares kind>
    void located_keyword_pass(std::string_view text);
    template <keyword_starts::compares kind>
    static void located_walk(formatter& pass, std::string_view text);
    template <keyword_starts::compares kind>
    [[gnu::noinline]] void located_scan(std::string_view text, std::size_t block, unsigned found);
#endif
    [[gnu::noinline]] void plain_keyword_pass(std::size_t at = 0, bool first_token = true);
#if defined(__SSE2__)
    [[gnu::noinline]] void word_keyword_pass(std::string_view text);
    keyword_step walk_window(std::string_view text);
#endif
    template <typename token_cut>
    keyword_step walk_keywords(std::string_view text, std::size_t at, bool first_token,
                               token_cut cut);
    keyword_step walk_text(std::string_view text, std::size_t at, bool first_token);
#if defined(__SSE2__)
    keyword_step walk_windows(std::string_view text, std::size_t at, bool first_token);
    template <bool ends_marked = false>
    [[gnu::always_inline]] keyword_step walk_words(std::string_view text, std::size_t from,
                                                   std::size_t cut,
                                                   const byte_classes::line_words& words,
                                                   std::size_t& at, bool& first_token);
#endif
    // Carries out a keyword's actions; a split ends the pass, a join shortens the line. Most
    // keywords only mark, out of line with few registers to save.
    keyword_step act_on_keyword(const keyword_hit& hit, bool first_token) {
        if (!hit.breaks) [[likely]] {
            mark_keyword(hit, first_token);
            return keyword_step::go_on;
        }
        return act_on_breaking_keyword(hit, first_token);
    }
    keyword_step act_on_breaking_keyword(const keyword_hit& hit, bool first_token);
    [[gnu::noinline]] void mark_keyword(const keyword_hit& hit, bool first_token);
    void mark_keyword(const keyword_hit& hit, std::uint16_t actions, bool first_token);
    void block_indent(std::size_t block, bool first_token);
    // Out of line, so that the build of a line that aligns nothing stays small.
    [[gnu::noinline]] void align_token(std::size_t prefix_length);
    void index_held_line();
    [[gnu::noinline]] void insert_alignment_blanks();
    void insert_runs(const std::vector<blank_run>& runs, std::string& line, std::string& mask,
                     line_facts& facts) const;
    void break_before(std::uint16_t actions);
    bool begins_work_text() const;
    void join_to_held_line();
    void echo_held_line();
    void write_held_line();
    void write_built_line(std::size_t blanks, std::string_view line, bool end_kept);
    void write_direct_line();
    void write_final_line();
    void place_held_regions();
    void move_to_next_line();
    // Sets in_range for the line numbered now, and notes the next line where it changes.
    void enter_line_range();
    // Puts the held line's kept indentation in front of it, for the passes that read its
    // columns.
    void insert_held_indent() {
        if (held_indent_ != 0) {
            held_line().insert(0, held_indent_, ' ');
            held_indent_ = 0;
        }
    }
    // Keeps a line that joins the run of lines being aligned; false when it joins none.
    bool group_line(std::string_view line);

    // The number of the next line where in_range changes, or 0 once none does: lines are
    // numbered from 1.
    std::int32_t range_change_ = 1;
    std::int32_t start_line_ = 1;
    std::int32_t stop_line_ = std::numeric_limits<std::int32_t>::max();
    std::array<std::string, 2> line_slots_;
    std::string* held_slot_ = &line_slots_[0];
    std::string* work_slot_ = &line_slots_[1];
    // The masks of the two lines, which change places as the lines do.
    std::string& held_mask() {
        return *held_mask_slot_;
    }
    const std::string& held_mask() const {
        return *held_mask_slot_;
    }
    std::string& work_mask() {
        return *work_mask_slot_;
    }
    const std::string& work_mask() const {
        return *work_mask_slot_;
    }
    std::array<std::string, 2> mask_slots_;
    std::string* held_mask_slot_ = &mask_slots_[0];
    std::string* work_mask_slot_ = &mask_slots_[1];
    const format_rules& rules_;
    line_writer& out_;
    run_console& console_;
    token_scan scan_;       // over work_line
    token_scan held_scan_;  // over held_line, in the alignment step
    // Copies of the tables' keywords and region reader: their lookups sit beside the
    // formatter's state, which the passes inline at every line.
    const keyword_filter keywords_;
    // The plain walk looks at words only (see walk_windows).
    const bool keywords_in_words_;
    const keyword_walk keyword_walk_;
    // Without regions: the walk of a line that holds nothing tracked_ tells of.
    const keyword_walk untracked_walk_;
    const tracked_tokens& tracked_;
    // The walk of a line written at once, which a scan without regions tracks nothing in.
    const keyword_walk direct_walk_;
    first_bytes align_starts_;
    const bracket_bytes bracket_bytes_{rules_.style.brackets};
    std::string echo_text_;
    std::string_view comment_token_;
    std::string_view comment_close_;
    const bool regions_used_;
    // Alignment and the comment column read the mask of the held line.
    const bool held_mask_used_;
    // When nothing reads the columns of a built line (no alignment, no echo, and no comment
    // column but one that regions place, which puts the indentation in front first), its
    // indentation is kept as a count beside it and written straight out, so the line is not
    // moved to put the blanks in front.
    const bool indent_deferred_;
    // When, besides, no keyword splits or joins lines, no comment changes case and no
    // progress is shown, a line of code is final once built: it is formatted where the source
    // was read into and written at once, not copied to wait for the line after it (see
    // start_region_line, start_plain_line and direct_pass), and every other line at its
    // emission.
    const bool lines_direct_;
    bool work_direct_ = false;
    // The line that work_view_ lies in may be read past its end (text_reader::padded_most).
    bool work_view_padded_ = false;
    // Without regions: the source line, and each piece cut from it, can hold nothing that
    // tracked_ tells of.
    bool untracked_line_ = false;
    std::string_view work_view_;
    std::size_t work_indent_ = 0;
    std::size_t held_indent_ = 0;
    const region_reader regions_;
    region_state region_state_;
    line_facts work_;
    line_facts held_;
    // How far the lines inside a block comment move: as far as the comment's first line.
    int interior_shift_ = 0;
    // The middle token of the block comment that goes on, and the output column of its open.
    std::string_view interior_middle_;
    int interior_open_column_ = 0;
    int interior_text_column_ = -1;  // of the first text after the open, or -1
    // A bracket left open: where the lines inside it stand, and where its own line stood.
    struct open_bracket {
        int column;
        int line_indentation;
    };
    std::vector<open_bracket> brackets_;
    const bool follows_statements_;
    const token_list& statement_ends_;
    const token_list& continue_tokens_;
    const token_list& body_openers_;
    const token_list& conditions_;
    const token_list& sections_;
    // The words that open a block, which end a section of declarations.
    const std::vector<std::string>& block_opens_;
    const token_list& block_openers_;
    const direct_follow direct_follow_;
    const bool labels_in_;  // labels move the statements under them one step in
    const bool groups_aligned_;
    // Bodies without braces that the statement under way is in, and whether it is wrapped.
    std::int16_t body_depth_ = 0;
    bool wrapped_ = false;
    bool starts_block_ = false;  // the line's first token opens or closes a block
    // The levels of the conditions without braces that an else may still follow.
    std::vector<std::int16_t> condition_depths_;
    // The indentation of each level of labels one step in, innermost last.
    std::vector<std::int16_t> label_levels_;
    // The level a section of declarations began at, or -1 when none is open.
    std::int16_t section_base_ = -1;
    // Lines that wait for the end of their run to be aligned, each with the position of
    // its alignment token and which token it is.
    struct grouped_line {
        std::string text;
        std::size_t at;
        std::size_t token;
    };
    std::vector<grouped_line> group_;
    // Whether the line leaves a bracket open: the lines inside it align to its columns as
    // they are, so it joins no group.
    bool work_leaves_bracket_ = false;
    bool held_leaves_bracket_ = false;
    bool write_held_line_ = true;
    bool trim_ends_;
    // Whether the line's end is written as it stands even with trim_ends_: so for a line
    // copied unformatted, whose blanks are the source's own.
    bool held_end_kept_ = false;
    bool work_end_kept_ = false;
    bool echo_wanted_;
    // The alignment steps' lookups and the bookkeeping of the line being aligned.
    align_state align_;
    text_index group_tokens_;
    // The split line whose pieces are being formatted, and where the work line begins in it
    // while it is formatted there.
    bool work_carried_ = false;
    std::size_t work_at_ = 0;
    carried_text carry_;
};

// `c` in the letter case that CO asks comments to be in; as it is when CO asks none.
inline char in_comment_case(char c, std::uint16_t comment_case) {
    if ((comment_case & comment_case_upper) != 0) {
        return upper_char(c);
    }
    return (comment_case & comment_case_lower) != 0 ? lower_char(c) : c;
}

// Moves the comment of `line` so that the line ends at the comment column.
void place_comment(std::string& line, const format_rules& rules);
// The same for the comment that begins at `at`.
void place_comment_at(std::string& line, std::size_t at, const format_rules& rules);

// `line` = `text`, with room behind it for an indentation to be put in front.
void assign_with_room(std::string& line, std::string_view text);

}  // namespace pralo
