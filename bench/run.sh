#!/usr/bin/env bash
# make bench: pralofmt on real code beside text tools and formatters, its peak memory, -j,
# whole source trees of small files and the growth of the input shapes that once were
# quadratic; then the interactive run.
# The sources are named in bench/README. RUNS sets the runs per figure.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
corpus=bench/out/corpus

./bench/setup.sh || echo "bench: could not install all packages; going on with what is installed"
./bench/corpus.sh "$corpus"
echo
./bench/throughput.sh "$build" "$corpus" ${PEER_BUILD:-}
echo
if [ -n "${PEER_BUILD:-}" ]; then
    ./bench/builds.sh "$build" "$corpus" "$PEER_BUILD"
    echo
fi
./bench/memory.sh "$build" ${PEER_BUILD:-}
echo
./bench/jobs.sh "$build" "$corpus" ${PEER_BUILD:-}
echo
./bench/files.sh "$build" ${PEER_BUILD:-}
echo
./bench/shapes.sh "$build"
echo
./bench/interactive.sh "$build"
