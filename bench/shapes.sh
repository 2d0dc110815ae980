#!/usr/bin/env bash
# Time as a function of size for the input shapes that once grew faster than their size,
# four sizes each, doubling: shapes.sh BUILD. A time that doubles with the size is linear;
# one that grows four times per doubling is quadratic. The median of RUNS runs (5).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
measure="$build/measure"
source bench/lib.sh
work=$(mktemp -d)
trap 'rm -rf "$work" "$bench_output"' EXIT
empty="$work/empty"
: > "$empty"

# Prints the four times and the growth at each doubling; "timer SIZE" gives the seconds.
shape_row() {
    local name=$1 unit=$2 timer=$3; shift 3
    local times=()
    for size in "$@"; do
        times+=("$("$timer" "$size")")
    done
    echo "$name:"
    awk -v unit="$unit" -v sizes="$*" -v times="${times[*]}" 'BEGIN {
        n = split(sizes, s, " "); split(times, t, " ")
        line = "   "
        for (i = 1; i <= n; i++) line = line sprintf(" %s %s: %.3f s,", s[i], unit, t[i])
        print line
        line = "    growth per doubling:"
        for (i = 2; i <= n; i++) line = line sprintf(" %.2f", (t[i - 1] > 0 ? t[i] / t[i - 1] : 0))
        # Over the last two doublings, where the start-up time weighs least: time grows
        # as size to the power p; p below 1.5 is taken as linear.
        p = (t[n - 2] > 0 && t[n] > 0) ? log(t[n] / t[n - 2]) / log(4) : 0
        print line sprintf("  (power %.2f: %s)", p, p < 1.5 ? "linear" : "faster than linear")
    }'
}

# A split carries the rest of the line as a place in one copy of it (engine/carry_pass.cpp),
# and with regions the reading of an earlier piece serves the later ones: linear.
split_template="$work/split.tpl"
printf 'DELIMITERS:\n; ( )\n\nCOMMENTS:\n/* */\n\nKEYWORDS:\nelse CA\n' > "$split_template"
time_split() {
    awk -v n="$1" 'BEGIN { for (i = 0; i < n; i++) printf "if (a) b; else "; print "" }' \
        > "$work/split.c"
    median_seconds "$work/split.c" "$build/pralofmt" -t "$split_template" --no-header -
}

# Four cuts a repeat, before, after and around keywords, between literals and comments.
region_split_template="$work/region_split.tpl"
printf '%s\n' 'DELIMITERS:' '; ( )' '' 'COMMENTS:' '/* */' '' 'KEYWORDS:' 'else CA' 'if CB' \
    'return CR' '' 'REGIONS:' 'STRING " " ESCAPE \' 'BLOCK /* */' > "$region_split_template"
time_region_split() {
    awk -v n="$1" 'BEGIN { for (i = 0; i < n; i++)
        printf "if (a) \"s else \\\" t\" b; /* else */ else return c; "; print "" }' \
        > "$work/region_split.c"
    median_seconds "$work/region_split.c" "$build/pralofmt" -t "$region_split_template" \
        --no-header -
}

# Each line and the line before it are read once, whatever K is: the time is mostly the
# start-up, 0.002 to 0.003 s at these sizes and 0.009 s at 8000 (it grew as K squared before).
time_alignment() {
    awk -v k="$1" 'BEGIN { printf "DELIMITERS:\n;\n\nCOMMENTS:\n/* */\n\nGENERAL:\nAL"
        for (i = 0; i < k; i++) printf " t%d 1", i; print "" }' > "$work/align.tpl"
    awk -v k="$1" 'BEGIN { for (r = 0; r < 8; r++) {
        for (i = 0; i < k; i++) printf "t%d ", i; print "" } }' > "$work/align.c"
    median_seconds "$work/align.c" "$build/pralofmt" -t "$work/align.tpl" --no-header -
}

# Few alignment tokens, each of them many times on one line and on the line before: ":="
# occurs nowhere, so a search for it from each "=" would cross the rest of the line.
time_align_repeats() {
    printf 'DELIMITERS:\n;\n\nCOMMENTS:\n/* */\n\nGENERAL:\nAL := 8 = 8\n' > "$work/repeats.tpl"
    awk -v n="$1" 'BEGIN { for (r = 0; r < 2; r++) {
        for (i = 0; i < n; i++) printf "a = b; "; print "" } }' > "$work/repeats.c"
    median_seconds "$work/repeats.c" "$build/pralofmt" -t "$work/repeats.tpl" --no-header -
}

# K group alignment tokens, the line holding them last to first after a word of none.
time_group_alignment() {
    awk -v k="$1" 'BEGIN { printf "DELIMITERS:\n;\n\nGENERAL:\nGA"
        for (i = 0; i < k; i++) printf " t%d", i; print "" }' > "$work/group.tpl"
    awk -v k="$1" 'BEGIN { for (r = 0; r < 8; r++) { printf "x "
        for (i = k - 1; i >= 0; i--) printf "t%d ", i; print "" } }' > "$work/group.c"
    median_seconds "$work/group.c" "$build/pralofmt" -t "$work/group.tpl" --no-header -
}

time_delimiters() {
    awk -v n="$1" 'BEGIN { printf "DELIMITERS:\n"
        for (i = 0; i < n; i++) { printf "x%07d ", i; if (i % 100 == 99) print "" }
        printf "\n\nCOMMENTS:\n/* */\n" }' > "$work/delimiters.tpl"
    median_seconds "$empty" "$build/pralofmt" -t "$work/delimiters.tpl" --no-header -
}

keyword_template="$work/keywords.tpl"
awk 'BEGIN { printf "DELIMITERS:\n;\n\nCOMMENTS:\n/* */\n\nKEYWORDS:\n"
    for (i = 0; i < 100000; i++) printf "k%05d\n", i }' > "$keyword_template"
time_keywords() {
    # Tokens of the keywords' first byte and length that are none of them, ten to a line.
    awk -v n=$(( $1 * 1000000 / 7 )) 'BEGIN { for (i = 0; i < n; i++) {
        printf "kz%04d ", i % 10000; if (i % 10 == 9) print "" } print "" }' > "$work/keywords.c"
    median_seconds "$work/keywords.c" "$build/pralofmt" -t "$keyword_template" --no-header -
}

time_echo() {
    for _ in $(seq "$runs"); do "$build/long_line_echo" "$1" | cut -d' ' -f2; done | median
}

time_ordinary() {
    "$build/generate_c_like" "$1" "$work/ordinary.c"
    median_seconds "$work/ordinary.c" "$build/pralofmt" -t templates/c.tpl --no-header \
        --stop 2147483647 -
}

echo "Time by input size (median of $runs runs):"
shape_row "ordinary C-like lines, templates/c.tpl" MB time_ordinary 12 25 50 100
shape_row "one line split at a keyword: 'if (a) b; else ' repeated, else CA" repeats \
    time_split 100000 200000 400000 800000
shape_row "one line split with regions: literal, comment, else CA, if CB, return CR" repeats \
    time_region_split 50000 100000 200000 400000
shape_row "alignment: K alignment tokens, all of them on each of 8 equal lines" K \
    time_alignment 250 500 1000 2000
shape_row "alignment: 'a = b; ' repeated on two lines, AL := 8 = 8" repeats \
    time_align_repeats 50000 100000 200000 400000
shape_row "group alignment: K tokens, on 8 lines last to first" K \
    time_group_alignment 1000 2000 4000 8000
shape_row "template reading: N delimiters sharing their first byte" N \
    time_delimiters 50000 100000 200000 400000
shape_row "keyword lookup: 100,000 keywords of one first byte and length" MB \
    time_keywords 4 8 16 32
shape_row "interactive echo of one long line into the message area" MB time_echo 2 4 8 16
