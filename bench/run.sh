#!/usr/bin/env bash
# Measures pralofmt's throughput against common text tools and formatters, its peak memory
# for a small and a large input, and the wall time of -j over many files.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=bench/out
mkdir -p "$out"
measure="$build/measure"
template=bench/c_like.tpl
runs=3

[ -f "$out/input-100.c" ] || "$build/generate_c_like" 100 "$out/input-100.c"
[ -f "$out/input-1.c" ] || "$build/generate_c_like" 1 "$out/input-1.c"
megabytes=$(( $(stat -c %s "$out/input-100.c") / 1000000 ))

# The fastest of $runs runs (RUNS overrides it): "seconds peak_kilobytes".
best_of() {
    local input=$1; shift
    local best=""
    for _ in $(seq "${RUNS:-$runs}"); do
        local figures
        figures=$("$measure" "$input" /dev/null "$@")
        if [ -z "$best" ] || awk -v a="${figures% *}" -v b="${best% *}" 'BEGIN{exit !(a<b)}'; then
            best=$figures
        fi
    done
    echo "$best"
}

# A result line; the third argument is the input's size in MB when it is not the large one.
row() {
    local name=$1 figures=$2 size=${3:-$megabytes}
    local seconds=${figures% *} kilobytes=${figures#* }
    awk -v n="$name" -v s="$seconds" -v k="$kilobytes" -v mb="$size" \
        'BEGIN{printf "  %-28s %8.2f s %9.1f MB/s %9.1f MB peak\n", n, s, mb/s, k/1024}'
}

echo "Throughput on ${megabytes} MB of C-like text (best of $runs):"
pralofmt_figures=$(best_of "$out/input-100.c" "$build/pralofmt" -t "$template" --no-header --stop 2147483647 -)
row "pralofmt" "$pralofmt_figures"
sed_figures=$(best_of "$out/input-100.c" sed 's/^[[:space:]]*//')
row "sed 's/^[[:space:]]*//'" "$sed_figures"
row "awk '{print}'" "$(best_of "$out/input-100.c" awk '{print}')"
for formatter in "indent -st" "astyle --style=kr"; do
    if command -v "${formatter%% *}" >/dev/null; then
        # shellcheck disable=SC2086
        row "$formatter" "$(RUNS=1 best_of "$out/input-100.c" $formatter)"
    else
        echo "  $formatter: not installed (Debian package ${formatter%% *})"
    fi
done
awk -v p="${pralofmt_figures% *}" -v s="${sed_figures% *}" \
    'BEGIN{printf "  pralofmt is %.2f times as fast as sed\n", s/p}'

echo "Peak memory of pralofmt:"
row "1 MB input" "$(best_of "$out/input-1.c" "$build/pralofmt" -t "$template" --no-header --stop 2147483647 -)" 1
row "${megabytes} MB input" "$pralofmt_figures"

echo "-j over 64 files ($(( megabytes / 64 > 0 ? megabytes / 64 : 1 )) MB or so each):"
if [ ! -f "$out/files/part-63.c" ]; then
    mkdir -p "$out/files"
    split -n l/64 -d -a 2 "$out/input-100.c" "$out/files/part-"
    for part in "$out"/files/part-??; do mv "$part" "$part.c"; done
fi
cores=$(nproc)
for jobs in 1 2 4 8 16; do
    [ "$jobs" -le "$cores" ] || break
    row "-j $jobs" "$(best_of /dev/null "$build/pralofmt" -t "$template" --no-header --stop 2147483647 -j "$jobs" "$out"/files/part-*.c)"
done

echo
./bench/interactive.sh "$build"
