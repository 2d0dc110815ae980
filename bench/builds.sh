#!/usr/bin/env bash
# This build's pralofmt beside another build's on each shipped template's corpus: builds.sh
# BUILD CORPUS_DIR PEER_BUILD. Rounds of four runs, peer, this, this, peer, so that a load
# that rises or falls over a round weighs on both alike; each round gives the ratio of the
# processor time of this build's two runs to the peer's, and the median and quartiles of the
# rounds are printed. A difference of a few hundredths, which the medians of throughput.sh
# cannot tell from the noise of other work, shows in a ratio whose quartiles lie on one side
# of 1. RUNS sets the rounds (9 when unset here).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
corpus=$2
peer=$3
measure="$build/measure"
RUNS=${RUNS:-9}
source bench/lib.sh

# The processor seconds of one run of the pralofmt of build $1 with template $2 on file $3.
processor_seconds() {
    rm -f "$bench_output"
    "$measure" -p "$3" "$bench_output" "$1/pralofmt" -t "$2" --no-header --stop 2147483647 - |
        cut -d' ' -f3
}

echo "pralofmt beside $peer, processor time, $runs rounds of four runs (ratio: this build's"
echo "time over the other's; below 1 this build is faster):"
for template in templates/*.tpl; do
    input=$(corpus_of "$corpus" "$(basename "$template" .tpl)")
    if [ -z "$input" ] || [ ! -s "$input" ]; then
        continue
    fi
    for _ in $(seq "$runs"); do
        a1=$(processor_seconds "$peer" "$template" "$input")
        b1=$(processor_seconds "$build" "$template" "$input")
        b2=$(processor_seconds "$build" "$template" "$input")
        a2=$(processor_seconds "$peer" "$template" "$input")
        awk -v a1="$a1" -v a2="$a2" -v b1="$b1" -v b2="$b2" \
            'BEGIN { printf "%.4f %.4f %.4f\n", (b1 + b2) / (a1 + a2), (a1 + a2) / 2, (b1 + b2) / 2 }'
    done | sort -g | awk -v n="$template" '
        { r[NR] = $1; a += $2; b += $3 }
        END {
            q = int(NR / 4) + 1
            printf "  %-22s %.3f (quartiles %.3f %.3f)   %.3f s against %.3f s\n", n,
                r[int((NR + 1) / 2)], r[q], r[NR + 1 - q], b / NR, a / NR
        }'
done
