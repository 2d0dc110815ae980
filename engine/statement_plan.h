// What the statement pass of a line need look at under a template, decided once for the run.
// Most templates use few of its rules (C names no section words, the shell no brackets and
// no body openers), and a pass made for the rules in use tests none of the others at each line.
#pragma once

#include <cstddef>

namespace pralo {

// How a line's brackets are found: there are none, or every pair is of one byte each and
// sixteen bytes are looked at a time, or any way the pairs ask for.
enum class bracket_walk { none, single_bytes, any };
// The words at a line's start that are looked for: none, the body openers, or those and the
// section words.
enum class first_words { none, body_openers, any };
// What tells that a statement goes on to the next line: nothing does, the statement ends, the
// continuation tokens, or whichever the template names.
enum class statement_end { none, ends, continues, any };

struct statement_plan {
    bracket_walk brackets = bracket_walk::any;
    first_words words = first_words::any;
    statement_end ends = statement_end::any;
};

// The pass that decides each of them at the line.
inline constexpr statement_plan any_plan{};

// The plans made for a template's rules, all but those with brackets walked in any way: one
// number for each, from 0 to made_plans - 1.
inline constexpr std::size_t made_plans = 2 * 3 * 3;

constexpr statement_plan made_plan(std::size_t number) {
    return {static_cast<bracket_walk>(number / 9), static_cast<first_words>(number / 3 % 3),
            static_cast<statement_end>(number % 3)};
}

constexpr std::size_t made_plan_number(statement_plan plan) {
    return static_cast<std::size_t>(plan.brackets) * 9 + static_cast<std::size_t>(plan.words) * 3 +
           static_cast<std::size_t>(plan.ends);
}

}  // namespace pralo
