// The line that keywords split: it stays in one buffer while its pieces are formatted, and
// what is carried to the next line is only where a piece begins in it. So a line that splits
// many times is copied, read and searched about once, however long it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/region_reader.h"
#include "rules/format_rules.h"

namespace pralo {

struct carried_text {
    static constexpr std::size_t npos = std::string::npos;

    explicit carried_text(const format_rules& rules);

    // Forgets what was found in `text`, which has been replaced.
    void forget() {
        read_kept = false;
        converted_at = npos;
        searches.clear();
    }

    // Where `token` first stands in `text` from `from` on, or npos. Calls for one token ask
    // from points that move on: each byte is looked at about once.
    std::size_t find(std::string_view token, std::size_t from);

    // The line as the passes left it when it was split first, with what has changed since.
    std::string text;
    // The carried line [line_at, line_end), taken first, and the carried rest from rest_at
    // to the end of text; each with the source column it began at.
    // Which of the two wait, as bits, so that one test tells whether any does.
    static constexpr std::uint8_t line_slot = 1;
    static constexpr std::uint8_t rest_slot = 2;
    std::uint8_t waiting = 0;
    std::size_t line_at = 0;
    std::size_t line_end = 0;
    int line_origin = 0;
    std::size_t rest_at = 0;
    int rest_origin = 0;

    // The region reading of text from read_at on, kept while the pieces cut from it read the
    // same afresh.
    bool read_kept = false;
    std::size_t read_at = 0;
    line_reading reading;
    int open_after = -1;
    std::string mask;
    region_trace trace;
    // A kept reading no longer serves once the comment case has changed bytes where tokens
    // of the reading may have letters; and a piece may not start on an open token that
    // needs a word break before it.
    const bool reading_may_be_kept;
    const bool word_openers;

    // The comment case has been applied to the bytes from converted_at on.
    std::size_t converted_at = npos;

    struct search {
        std::string_view token;
        std::size_t from;
        std::size_t at;
    };
    std::vector<search> searches;
};

}  // namespace pralo
