#!/usr/bin/env bash
# Wall time and peak memory of -j 1, 2, 4, 8 and 15 over 64 files of the real C corpus, to
# standard output: jobs.sh BUILD CORPUS_DIR [PEER_BUILD]. With PEER_BUILD (another build of
# pralofmt, such as the one before a change) each run of BUILD is followed by one of the
# peer, so that both see the same load.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
corpus=$2
peer=${3:-}
measure="$build/measure"
source bench/lib.sh
work=$(mktemp -d)
trap 'rm -rf "$work" "$bench_output"' EXIT
split -n l/64 -d -a 2 "$corpus/c.c" "$work/part-"
: > "$work/empty"
bytes=$(stat -c %s "$corpus/c.c")
cores=$(nproc)

echo "-j over 64 files of $(( bytes / 64000 )) kB (templates/c.tpl; median of $runs runs, $cores cores,"
echo "load average $(cut -d' ' -f1-3 /proc/loadavg) before the runs):"

# One timed run of a command that writes the 50 MB output to a new file, as to a new name.
# Over the last run's output the timed run would begin with the system freeing it (a third
# of the time of -j 8), and ext4 writes out at the close a file that was emptied and
# written again (another tenth).
fresh_run() {
    rm -f "$bench_output"
    one_run "$work/empty" "$@"
}

# "seconds peak_kilobytes" of one run of the pralofmt of build $1 with -j $2.
jobs_run() {
    fresh_run "$1/pralofmt" -t templates/c.tpl --no-header --stop 2147483647 -j "$2" \
        "$work"/part-*
}

# Prints the row of one build from its runs' figures; $single is its -j 1 time.
jobs_row() {
    local name=$1 figures=$2 single=$3
    local seconds peak row
    seconds=$(cut -d' ' -f1 <<< "$figures" | median)
    peak=$(cut -d' ' -f2 <<< "$figures" | sort -n | tail -n 1)
    row=$(rate_row "$name" "$seconds" "$bytes")
    awk -v r="$row" -v one="${single:-$seconds}" -v s="$seconds" -v k="$peak" \
        'BEGIN { printf "%s  %5.2f times -j 1, %5.1f MB peak\n", r, (s > 0 ? one / s : 0), k / 1024 }'
}

# What only writing the output costs: cat of the same files to the same kind of file.
cat_seconds=$(for _ in $(seq "$runs"); do fresh_run cat "$work"/part-*; done | cut -d' ' -f1 | median)
rate_row "cat of the 64 files" "$cat_seconds" "$bytes"

# A yardstick for what the threads of one program lose to each other: the 64 files dealt
# out to 8 or 15 separate runs of -j 1, each writing its own new file with no order to keep,
# started together by a shell and timed together (each run also starts up on its own).
# With a mode of "--check", the runs check their files instead.
separate_run() {
    local count=$1 mode=${2:---no-header}
    rm -f "$work"/separate-*
    one_run "$work/empty" bash -c '
        count=$1 program=$2 folder=$3 mode=$4; shift 4
        files=("$@"); share=$(( (${#files[@]} + count - 1) / count ))
        for (( k = 0; k < count; k++ )); do
            "$program" -t templates/c.tpl "$mode" --stop 2147483647 -j 1 \
                "${files[@]:k * share:share}" > "$folder/separate-$k" &
        done
        wait' separate "$count" "$build/pralofmt" "$work" "$mode" "$work"/part-*
}

single=""
peer_single=""
for jobs in 1 2 4 8 15; do
    if [ "$jobs" -gt "$cores" ]; then
        echo "  -j $jobs: more jobs than cores"
        continue
    fi
    figures=""
    peer_figures=""
    for _ in $(seq "$runs"); do
        figures+="$(jobs_run "$build" "$jobs")"$'\n'
        if [ -n "$peer" ]; then
            peer_figures+="$(jobs_run "$peer" "$jobs")"$'\n'
        fi
    done
    figures=${figures%$'\n'}
    single=${single:-$(cut -d' ' -f1 <<< "$figures" | median)}
    jobs_row "-j $jobs" "$figures" "$single"
    if [ -n "$peer" ]; then
        peer_figures=${peer_figures%$'\n'}
        peer_single=${peer_single:-$(cut -d' ' -f1 <<< "$peer_figures" | median)}
        jobs_row "-j $jobs, $peer" "$peer_figures" "$peer_single"
    fi
done
# The aim of -j 8 at six times -j 1, beside what writing the same output alone takes.
awk -v one="$single" -v c="$cat_seconds" 'BEGIN { printf "  six times -j 1 would take      %8.3f s; cat of the 64 files took %.3f s\n", one / 6, c }'
for count in 8 15; do
    if [ "$count" -gt "$cores" ]; then
        continue
    fi
    seconds=$(for _ in $(seq "$runs"); do separate_run "$count"; done | cut -d' ' -f1 | median)
    awk -v r="$(rate_row "$count separate runs of -j 1" "$seconds" "$bytes")" -v one="$single" \
        -v s="$seconds" 'BEGIN { printf "%s  %5.2f times -j 1\n", r, (s > 0 ? one / s : 0) }'
done
# With --check nothing is written: the formatting and the reading of the files alone.
echo "The same files with --check, which writes only the names of the files it would change:"
check_single=""
for jobs in 1 8 15; do
    if [ "$jobs" -gt "$cores" ]; then
        continue
    fi
    seconds=$(for _ in $(seq "$runs"); do
        one_run "$work/empty" "$build/pralofmt" -t templates/c.tpl --check -j "$jobs" \
            "$work"/part-*
    done | cut -d' ' -f1 | median)
    check_single=${check_single:-$seconds}
    awk -v r="$(rate_row "--check -j $jobs" "$seconds" "$bytes")" -v one="$check_single" \
        -v s="$seconds" 'BEGIN { printf "%s  %5.2f times -j 1\n", r, (s > 0 ? one / s : 0) }'
done
if [ 8 -le "$cores" ]; then
    seconds=$(for _ in $(seq "$runs"); do separate_run 8 --check; done | cut -d' ' -f1 | median)
    awk -v r="$(rate_row "8 separate runs of --check -j 1" "$seconds" "$bytes")" \
        -v one="$check_single" -v s="$seconds" \
        'BEGIN { printf "%s  %5.2f times -j 1\n", r, (s > 0 ? one / s : 0) }'
fi
