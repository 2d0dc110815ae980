#!/usr/bin/env bash
# Times each shipped template on its own real corpus, the whole file, one thread, beside
# text tools and formatters in the same run: throughput.sh BUILD CORPUS_DIR [PEER_BUILD].
# With PEER_BUILD (another build of pralofmt, such as the one before a change) its pralofmt
# is one of the tools, timed in the same runs.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
corpus=$2
peer=${3:-}
measure="$build/measure"
source bench/lib.sh

# The peers of template $2: a name and a command, one per line; the formatters only for C.
# With $3 (a template of the base language, or the pipeline alone), pralofmt and mawk only.
peers_for() {
    if [ -n "$peer" ]; then
        echo "pralofmt of $peer|$peer/pralofmt -t $2 --no-header --stop 2147483647 -"
    fi
    echo "awk '{print}' (mawk)|mawk {print}"
    if [ -n "${3:-}" ]; then
        return
    fi
    command -v gawk >/dev/null && echo "awk '{print}' (gawk)|gawk {print}"
    echo "sed 's/^[[:space:]]*//'|sed s/^[[:space:]]*//"
    echo "cat|cat"
    if [ "$1" = c ]; then
        echo "C re-indenter (yardstick)|$build/c_yardstick"
        echo "the same, 16 bytes at a time|$build/c_yardstick --sixteen"
        command -v indent >/dev/null && echo "GNU indent -st|indent -st"
        command -v astyle >/dev/null && echo "astyle --style=kr|astyle --style=kr"
    fi
}

echo "Throughput of the shipped templates on real code: the whole file, one thread, the median"
echo "of $runs runs, each run timing every tool once. 'pralofmt x N': pralofmt is N times as fast."
echo "After them, the same templates written in the base language, without regions (those of"
echo "the golden files), and the line pipeline alone (bench/pipeline), beside mawk only."
for template in templates/*.tpl tests/golden/*_without_regions/*.tpl bench/pipeline/*.tpl; do
    name=$(basename "$template" .tpl)
    base=
    case $template in tests/* | bench/*) base=yes ;; esac
    input=$(corpus_of "$corpus" "$name")
    if [ -z "$input" ] || [ ! -s "$input" ]; then
        [ -z "$base" ] && echo "$template: no installed corpus for it (see bench/README)"
        continue
    fi
    bytes=$(stat -c %s "$input")
    mapfile -t peers < <(peers_for "$name" "$template" "$base")
    times=$(mktemp)
    for _ in $(seq "$runs"); do
        echo "pralofmt $(one_run "$input" "$build/pralofmt" -t "$template" --no-header \
            --stop 2147483647 - | cut -d' ' -f1)"
        for index in "${!peers[@]}"; do
            # What a formatter says of the code (indent: "Unmatched 'else'") is not wanted here.
            # shellcheck disable=SC2086
            echo "$index $(one_run "$input" ${peers[$index]#*|} 2>/dev/null | cut -d' ' -f1)"
        done
    done > "$times"
    seconds_of() { awk -v k="$1" '$1 == k { print $2 }' "$times" | median; }
    own=$(seconds_of pralofmt)
    echo "$template on $(basename "$input") ($(( bytes / 1000000 )) MB):"
    rate_row "pralofmt" "$own" "$bytes"
    for index in "${!peers[@]}"; do
        seconds=$(seconds_of "$index")
        row=$(rate_row "${peers[$index]%%|*}" "$seconds" "$bytes")
        echo "$row   pralofmt x $(ratio "$seconds" "$own")"
    done
    rm -f "$times"
done
