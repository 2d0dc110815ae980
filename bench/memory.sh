#!/usr/bin/env bash
# Peak resident memory of pralofmt for inputs of 1, 100 and 500 MB of ordinary lines, with
# -j to standard output, and for one long line: memory.sh BUILD [PEER_BUILD]; the -j rows
# are also given for the peer build, when there is one, right after those of BUILD.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
peer=${2:-}
measure="$build/measure"
source bench/lib.sh
template=templates/c.tpl
work=$(mktemp -d)
trap 'rm -rf "$work" "$bench_output"' EXIT
format=("$build/pralofmt" -t "$template" --no-header --stop 2147483647)

# "  NAME  peak MB  seconds" of one run.
peak_row() {
    local name=$1 input=$2; shift 2
    local figures
    # A new output file: the time would otherwise begin with freeing the last run's output.
    rm -f "$bench_output"
    figures=$(one_run "$input" "$@")
    awk -v n="$name" -v s="${figures% *}" -v k="${figures#* }" \
        'BEGIN { printf "  %-34s %8.1f MB peak %8.2f s\n", n, k / 1024, s }'
}

echo "Peak memory of pralofmt (templates/c.tpl, generated C-like lines; goal: below 8 MB):"
empty="$work/empty"
: > "$empty"
for megabytes in 1 100 500; do
    "$build/generate_c_like" "$megabytes" "$work/input.c"
    peak_row "$megabytes MB input" "$work/input.c" "${format[@]}" -
    if [ "$megabytes" -eq 100 ]; then
        peak_row "--check of the 100 MB" "$work/input.c" "${format[@]}" --check -
        peak_row "--diff of the 100 MB" "$work/input.c" "${format[@]}" --diff -
        # The step is found in a reading of its own where the file can be read again.
        peak_row "--indent-size auto, the 100 MB" "$empty" "${format[@]}" \
            --indent-size auto "$work/input.c"
        mkdir "$work/files"
        split -n l/64 -d -a 2 "$work/input.c" "$work/files/part-"
    fi
    rm -f "$work/input.c"
done
for jobs in 8 15; do
    peak_row "-j $jobs, 64 files of 1.5 MB, to stdout" "$empty" "${format[@]}" -j "$jobs" \
        "$work"/files/part-*
    if [ -n "$peer" ]; then
        peak_row "  the same, $peer" "$empty" "$peer/pralofmt" "${format[@]:1}" -j "$jobs" \
            "$work"/files/part-*
    fi
done
for jobs in 8 15; do
    peak_row "-j $jobs --diff, the 64 files" "$empty" "${format[@]}" -j "$jobs" --diff \
        "$work"/files/part-*
done
# Files already formatted: --check compares each to its end, holding the distance between
# its reading and its formatted text all the way.
mkdir "$work/formatted"
for file in "$work"/files/part-*; do
    "${format[@]}" "$file" > "$work/formatted/${file##*/}"
done
for jobs in 8 15; do
    peak_row "-j $jobs --check, the 64 formatted" "$empty" "${format[@]}" -j "$jobs" --check \
        "$work"/formatted/part-*
    if [ -n "$peer" ]; then
        peak_row "  the same, $peer" "$empty" "$peer/pralofmt" "${format[@]:1}" -j "$jobs" \
            --check "$work"/formatted/part-*
    fi
done
rm -rf "$work/formatted"
rm -rf "$work/files"
# Small files whose every line changes: a diff compared whole searches furthest.
mkdir "$work/small"
awk 'BEGIN { for (i = 0; i < 2000; i++) print "    x" i ";" }' > "$work/small/file-00.c"
for i in $(seq -w 1 63); do cp "$work/small/file-00.c" "$work/small/file-$i.c"; done
peak_row "--diff, 2000 lines all changed" "$empty" "${format[@]}" --diff "$work/small/file-00.c"
peak_row "-j 8 --diff, 64 such files" "$empty" "${format[@]}" -j 8 --diff "$work"/small/*.c
if [ -n "$peer" ]; then
    peak_row "  the same, $peer" "$empty" "$peer/pralofmt" "${format[@]:1}" -j 8 --diff \
        "$work"/small/*.c
fi
rm -rf "$work/small"

# One line of N bytes should need about 2N; what more the run takes than on a short input,
# divided by N.
short=$(printf 'int x = 1;\n' > "$work/short.c"; one_run "$work/short.c" "${format[@]}" - | cut -d' ' -f2)
# "  NAME  peak MB, times the line" for $work/line.c formatted by COMMAND...
line_row() {
    local name=$1; shift
    local bytes peak
    bytes=$(stat -c %s "$work/line.c")
    peak=$(one_run "$work/line.c" "$@" - | cut -d' ' -f2)
    awk -v n="$name" -v k="$peak" -v s="$short" -v b="$bytes" \
        'BEGIN { printf "  %-34s %8.1f MB peak, %.2f times the line\n", n, k / 1024, (k - s) * 1024 / b }'
}
for megabytes in 16 64; do
    awk -v n=$(( megabytes * 1000000 / 7 )) 'BEGIN { for (i = 0; i < n; i++) printf "x = 1; "; print "" }' \
        > "$work/line.c"
    line_row "one line of $megabytes MB" "${format[@]}"
done
# With literals and comments the line has its mask beside it.
awk -v n=$(( 16000000 / 18 )) 'BEGIN { for (i = 0; i < n; i++) printf "a = \"x\"; /* c */ "; print "" }' \
    > "$work/line.c"
line_row "one line of 16 MB, literals" "${format[@]}"
if [ -n "$peer" ]; then
    line_row "  the same, $peer" "$peer/pralofmt" "${format[@]:1}"
fi
# A line that keywords cut a million times keeps one copy of itself for its pieces.
split_template="$work/split.tpl"
printf 'DELIMITERS:\n; ( )\n\nCOMMENTS:\n/* */\n\nKEYWORDS:\nelse CA\n\nREGIONS:\nSTRING " " ESCAPE \\\n' \
    > "$split_template"
awk 'BEGIN { for (i = 0; i < 1000000; i++) printf "if (a) b; else "; print "" }' > "$work/line.c"
line_row "one line of 15 MB, split 10^6 times" "$build/pralofmt" -t "$split_template" --no-header
rm -f "$work/line.c"
