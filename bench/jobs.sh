#!/usr/bin/env bash
# Wall time of -j 1, 2, 4 and 8 over 64 files of the real C corpus, to standard output:
# jobs.sh BUILD CORPUS_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
corpus=$2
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
single=""
for jobs in 1 2 4 8; do
    if [ "$jobs" -gt "$cores" ]; then
        echo "  -j $jobs: more jobs than cores"
        continue
    fi
    figures=$(for _ in $(seq "$runs"); do
        one_run "$work/empty" "$build/pralofmt" -t templates/c.tpl --no-header \
            --stop 2147483647 -j "$jobs" "$work"/part-*
    done)
    seconds=$(cut -d' ' -f1 <<< "$figures" | median)
    peak=$(cut -d' ' -f2 <<< "$figures" | sort -n | tail -n 1)
    single=${single:-$seconds}
    row=$(rate_row "-j $jobs" "$seconds" "$bytes")
    awk -v r="$row" -v one="$single" -v s="$seconds" -v k="$peak" \
        'BEGIN { printf "%s  %5.2f times -j 1, %5.1f MB peak\n", r, (s > 0 ? one / s : 0), k / 1024 }'
done
