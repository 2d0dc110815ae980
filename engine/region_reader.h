// One reading of a line into code, literals and comments, with the state that carries from
// line to line. Every pass of the line works on the mask it gives.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/byte_finder.h"
#include "engine/first_bytes.h"
#include "rules/region_rules.h"

namespace pralo {

// Bytes of the mask that stand for a literal's or a comment's bytes; the token scan takes
// them for white space, so no token is found there.
inline constexpr char literal_byte = '\x01';
inline constexpr char comment_byte = '\x02';

// How a line begins: in code, or inside what an earlier line left open.
enum class line_start : std::uint8_t { code, literal, comment, verbatim, heredoc };

struct heredoc_wait {
    std::string word;
    bool strip_tabs = false;
};

struct region_state {
    int open = -1;  // index of the literal or block comment that goes on, or -1
    int depth = 0;  // nesting depth of an open comment that nests
    bool verbatim = false;
    std::vector<heredoc_wait> heredocs;  // bodies still to come, the current one first
};

// What a reading found about a line beside its mask.
struct line_reading {
    line_start start = line_start::code;
    bool ends_in_code = true;      // no line comment at its end, nothing left open
    bool opens_comment = false;    // a block comment goes on to the next line
    bool ends_in_literal = false;  // a literal goes on to the next line
    char switch_sign = 0;          // '+' or '-' of the last switch comment the line opens
    std::size_t code_end = 0;      // the end of the line's last stretch of code
    bool plain = true;             // all code: the mask is left empty, the line stands for it
};

// Where one reading went over several bytes at a time, for reading again from a point inside
// the same text: from a point in code that no step goes over, a fresh reading finds what this
// one found from there on.
struct region_trace {
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    // Each step [from, to): an escape, a byte that opens nothing, an operator, or a literal or
    // comment from its open token to where code goes on.
    std::vector<std::pair<std::size_t, std::size_t>> steps;
    std::size_t last_mark = npos;    // where the last literal or comment bytes begin
    std::size_t last_switch = npos;  // where the last switch comment opens

    // Whether a reading of the text from `at` on, from code, would find the same from there.
    // At the start of a step it may not where an open token only opens after a word break.
    bool reads_alike_from(std::size_t at, bool word_openers) const;
};

class region_reader {
  public:
    explicit region_reader(const region_rules& rules);
    // Where nothing reads what follows the code of a line, a line comment that is the line's
    // first region leaves the line unmasked: it is plain up to its code end. A line comment
    // after other regions is left as it stands in the mask, past the code end.
    void read_code_only() { code_only_ = true; }

    // What read_from is given where no one looked for the line's first open byte.
    static constexpr std::size_t not_searched = static_cast<std::size_t>(-1);

    // Reads `line` from `state` on, which it leaves as the next line starts, into `reading`
    // (filled in place: a returned copy would be loaded whole right after its fields were
    // stored one by one, which the processor cannot forward). `mask` gets
    // the line with literal and comment bytes replaced, or is emptied when the line is all
    // code. A source line may begin a verbatim
    // line or a heredoc body; a piece cut from a line may not.
    // With `trace`, it also notes where the reading stepped over bytes.
    void read(line_reading& reading, std::string_view line, region_state& state, std::string& mask,
              bool source_line = true, region_trace* trace = nullptr) const {
        mask.clear();
        reading = line_reading{};
        std::size_t stop = not_searched;
        // Most lines begin in code, are no verbatim line and hold no byte that may begin a
        // region: they are all code, and are read here without a call.
        if (trace == nullptr && state.open < 0 && !state.verbatim &&
            (!source_line || (state.heredocs.empty() && !may_start_verbatim(line)))) {
            stop = line.empty() ? 0 : skip_to_open(line, 0);
            if (stop == line.size()) {
                reading.code_end = stop;
                return;
            }
        }
        read_from(reading, line, stop, state, mask, source_line, trace, false);
    }

    // For a source line that begins in code, is no verbatim line's continuation and has no
    // heredoc body to come: the first byte that may open a region, the line's size when it is
    // all code; or not_searched where it may be a verbatim line. A `readable` line may be
    // read past its end by fifteen bytes or more.
    std::size_t first_stop(std::string_view line, bool readable) const {
        if (may_start_verbatim(line)) {
            return not_searched;
        }
        return readable ? skip_to_open<true>(line, 0) : line.empty() ? 0 : skip_to_open(line, 0);
    }
    // read() of such a line, given its first_stop(), that is not all code.
    void read_code_line(line_reading& reading, std::string_view line, std::size_t stop,
                        region_state& state, std::string& mask, bool readable) const {
        mask.clear();
        reading = line_reading{};
        if (stop != not_searched && may_read_to_line_comment(line, stop) &&
            read_to_line_comment(reading, line, stop)) {
            return;
        }
        read_from(reading, line, stop, state, mask, true, nullptr, readable);
    }

    // For a source line that begins inside a block comment and does not end it, no verbatim
    // line's continuation and no heredoc body: what read() does, without the cursor, the
    // whole line being comment; false, leaving all as it was, for every other line. Most lines
    // of a comment are such lines. A reader of code only leaves such a line unmasked: it has
    // no code.
    bool read_comment_inside(line_reading& reading, std::string_view line, region_state& state,
                             std::string& mask) const {
        return state.open >= 0 &&
               ends_[static_cast<std::size_t>(state.open)].kind == region_kind::block_comment &&
               read_block_line(reading, line, state, mask);
    }

  private:
    // Out of line, as read_to_line_comment.
    [[gnu::noinline]] bool read_block_line(line_reading& reading, std::string_view line,
                                           region_state& state, std::string& mask) const;
    struct cursor;
    // For a reader of code only, given a line that begins in code and the first byte from
    // which a region may begin: where a line comment opens there, fills the fresh `reading` of
    // a line that is plain up to it, without a cursor, and says so. Out of line: inlined, it
    // weighs more on the code of every line than it saves on these.
    [[gnu::noinline]] bool read_to_line_comment(line_reading& reading, std::string_view line,
                                                std::size_t stop) const;
    // Whether read_to_line_comment may find one: a reader of code only, a byte that begins
    // only line comments' open tokens. Most lines are told apart by this alone.
    bool may_read_to_line_comment(std::string_view line, std::size_t stop) const {
        return code_only_ && line_comment_starts_.contains(line[stop]);
    }
    // These fill a `reading` that starts out as a fresh one. `stop` is the line's first byte
    // that may open a region, looked for only in a line known to begin in code, to be no
    // verbatim line and no heredoc body; or not_searched. A `readable` line may be read past
    // its end by fifteen bytes or more.
    void read_from(line_reading& reading, std::string_view line, std::size_t stop,
                   region_state& state, std::string& mask, bool source_line, region_trace* trace,
                   bool readable) const;
    void read_rest(line_reading& reading, std::string_view line, std::size_t from,
                   region_state& state, std::string& mask, bool verbatim, region_trace* trace,
                   bool readable) const;
    // A line that begins with a byte no verbatim line begins with is no verbatim line, and
    // neither is an empty line.
    bool may_start_verbatim(std::string_view line) const {
        return !line.empty() && verbatim_leads_.contains(line[0]);
    }
    bool starts_verbatim(std::string_view line) const;
    bool read_heredoc_body(std::string_view line, region_state& state, std::string& mask) const;
    // Inlined where it is called, each time a region may open, also with two callers.
    [[gnu::always_inline]] int opening_at(std::string_view line, std::size_t at) const;
    // The first byte from `at` on that may begin a region, or the end of the line.
    std::size_t skip_plain_code(std::string_view line, std::size_t at) const {
        return open_starts_.find(line, at);
    }
    // The same, passing over the bytes that begin only tokens of two bytes or more and
    // stand before a byte none of them goes on with, such as a '/' that divides: those open
    // nothing, whatever stands before them. A traced reading stops at them all, as its steps
    // note each byte it stopped at.
    template <bool readable = false>
    [[gnu::always_inline]] std::size_t skip_to_open(std::string_view line, std::size_t at) const {
#if defined(__SSE2__)
        if constexpr (readable) {
            // Four compares first, which most templates take.
            const std::size_t compares = open_starts_.compares();
            if (compares == 4) {
                return skip_in_blocks<4>(line, at);
            }
            if (compares == 8) {
                return skip_in_blocks<8>(line, at);
            }
            if (compares == 2) {
                return skip_in_blocks<2>(line, at);
            }
        }
#endif
        at = find_open<readable>(line, at);
        while (at < line.size() && !may_open_at(line, at)) {
            at = find_open<readable>(line, at + 1);
        }
        return at;
    }
#if defined(__SSE2__)
    // The same in a line that may be read past its end by fifteen bytes or more, sixteen bytes
    // at a time with `count` compares: the bytes of a block that open nothing, such as the '('
    // of a call, are passed over in the block, not searched from again.
    template <std::size_t count>
    std::size_t skip_in_blocks(std::string_view line, std::size_t at) const {
        const byte_blocks<count> blocks = open_starts_.template blocks<count>();
        const char* bytes = line.data();
        for (; at < line.size(); at += 16) {
            unsigned hits =
                blocks.hits(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at)));
            for (; hits != 0; hits &= hits - 1) {
                std::size_t found = at + static_cast<std::size_t>(__builtin_ctz(hits));
                if (found >= line.size()) {
                    return line.size();
                }
                if (may_open_at(line, found)) {
                    return found;
                }
            }
        }
        return line.size();
    }
#endif
    template <bool readable>
    std::size_t find_open(std::string_view line, std::size_t at) const {
        return readable ? open_starts_.find_readable(line, at) : open_starts_.find(line, at);
    }
    std::size_t skip_code(std::string_view line, std::size_t at, const region_trace* trace) const {
        return trace == nullptr ? skip_to_open(line, at) : skip_plain_code(line, at);
    }
    // Whether the byte at `at`, one of open_starts_, may open a region by the byte after it.
    bool may_open_at(std::string_view line, std::size_t at) const {
        const seconds& next = seconds_[static_cast<unsigned char>(line[at])];
        return next.any || (at + 1 < line.size() &&
                            (line[at + 1] == next.first || line[at + 1] == next.second));
    }
    void read_code(cursor& c) const;
    // Inlined, as it is given the cursor (see cursor).
    [[gnu::always_inline]] void note_switch(cursor& c) const;
    char switch_sign_at(std::string_view line, std::size_t at) const;
    // Whether a comment that opens at `at` may begin with a switch text, by its first two
    // or three bytes: most comments differ from every switch text in them ("# a" and
    // "#pralo", "/* a" and "/*pralo").
    bool may_switch(std::string_view line, std::size_t at) const {
        if (at + switch_bytes_checked_ > line.size()) {
            return false;
        }
        bool may = switch_bytes_[0].contains(line[at]) && switch_bytes_[1].contains(line[at + 1]);
        return may && (switch_bytes_checked_ < 3 || switch_bytes_[2].contains(line[at + 2]));
    }
    void read_literal(cursor& c) const;
    void read_block(cursor& c) const;
    std::size_t read_heredoc_start(std::string_view line, std::size_t at, const region_entry& entry,
                                   region_state& state) const;
    void end_line(cursor& c, line_reading& reading) const;
    void list_openers();
    void list_seconds();
    void list_line_comment_starts();
    void list_ends();

    const region_rules& rules_;
    bool code_only_ = false;
    // The bytes that may begin a region: the first bytes of open tokens and the escape.
    basic_byte_finder<8> open_starts_;
    std::vector<const std::string*> verbatim_opens_;
    first_bytes verbatim_starts_;
    first_bytes line_comment_starts_;
    // The bytes a line that may be verbatim begins with: white space and the first bytes of
    // the verbatim tokens; none when the template has no verbatim lines.
    first_bytes verbatim_leads_;
    // For each byte, the entries whose open token begins with it, at
    // [opener_from_[byte], opener_from_[byte + 1]) of openers_: longer tokens first, and
    // earlier entries first among equals, so the first that opens is the one.
    struct opener {
        std::uint16_t entry = 0;
        std::size_t size = 0;  // of the open token
        char second = 0;       // the open token's second byte, where it has one
        bool word_only = false;
    };
    std::vector<opener> openers_;
    std::array<std::uint16_t, 257> opener_from_{};
    // The entry that a byte opens by itself wherever it stands: the one open token it begins,
    // of that byte alone, not only after a word break; else -1. Most quotes are such bytes.
    std::array<std::int16_t, 256> sole_opener_{};
    // The first, second and third bytes of the switch texts, each followed by a sign; as many
    // are checked as every switch text with its sign has, two or three.
    std::array<first_bytes, 3> switch_bytes_{};
    std::size_t switch_bytes_checked_ = 2;
    // What may follow each byte where it opens a region: `any` for a byte that opens alone,
    // the escape, a byte whose tokens go on with more than two bytes, and bytes that open
    // nothing (never asked); else one of the two bytes the byte's tokens go on with.
    struct seconds {
        bool any = true;
        char first = 0;
        char second = 0;
    };
    std::array<seconds, 256> seconds_{};
    // For each entry its kind, and what the reading inside a literal looks for (nothing for
    // the entries that are no literals): set up once, not each time a region is read.
    struct region_ends {
        region_kind kind = region_kind::literal;
        std::size_t open_size = 0;
#if defined(__SSE2__)
        byte_blocks<2> blocks{};  // the close byte, and the escape byte or the close byte again
#endif
        char close = 0;  // the close token's first byte
        char escape = 0;
        bool one_byte_close = true;
        bool doubled = false;
    };
    std::vector<region_ends> ends_;
    static std::size_t find_literal_stop(const region_ends& ends, std::string_view line,
                                         std::size_t at, bool readable);
};

}  // namespace pralo
