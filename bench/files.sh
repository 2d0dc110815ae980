#!/usr/bin/env bash
# Source trees as they lie: every file of one kind that a package installs, given to one run,
# beside cat and mawk over the same files in one run each: files.sh BUILD [PEER_BUILD]. Most
# such files are small, so what each file costs beside its lines shows here: its opening,
# the start of its formatting and, with -j, the handing of files between the threads.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
peer=${2:-}
measure="$build/measure"
source bench/lib.sh
work=$(mktemp -d)
trap 'rm -rf "$work" "$bench_output"' EXIT
: > "$work/empty"

is_shell_script() {
    head -c 64 "$1" | head -n 1 | grep -qE '^#! ?/(usr/)?bin/(env )?(ba|da)?sh( |$)'
}

# The files of template $1, one per line, sorted.
files_for() {
    case $1 in
        c) find /usr/share/doc -name '*.c' -type f ;;
        pascal) find /usr/share/fpcsrc \( -name '*.pas' -o -name '*.pp' \) -type f ;;
        sql) find /usr/share/postgresql -name '*.sql' -type f ;;
        sh) find /usr/bin -maxdepth 1 -type f | while read -r file; do
                if is_shell_script "$file"; then echo "$file"; fi
            done ;;
    esac 2>/dev/null | LC_ALL=C sort
}

# The commands timed for template $2 over the files: a name and a command, one per line.
commands_for() {
    local own="$1/pralofmt -t $2"
    echo "pralofmt -j 1, formatted|$own --no-header --stop 2147483647 -j 1"
    echo "pralofmt -j 8, formatted|$own --no-header --stop 2147483647 -j 8"
    echo "pralofmt -j 1 --check|$own --check -j 1"
    echo "pralofmt -j 8 --check|$own --check -j 8"
    if [ -n "$peer" ]; then
        echo "  $peer, -j 1|$peer/pralofmt -t $2 --check -j 1"
        echo "  $peer, -j 8|$peer/pralofmt -t $2 --check -j 8"
    fi
    echo "awk '{print}' (mawk)|mawk {print}"
    echo "cat|cat"
}

echo "Every file of a kind that packages install, in one run of each command (median of $runs"
echo "runs, each run timing every command once; $(nproc) cores). 'x N': N times the time of"
echo "pralofmt --check -j 1. The peak memory is the largest of the runs: each file of a run"
echo "has its plan, and with -j a place in the ordered output."
for template in templates/c.tpl templates/pascal.tpl templates/sh.tpl templates/sql.tpl; do
    name=$(basename "$template" .tpl)
    files_for "$name" > "$work/list"
    mapfile -t files < "$work/list"
    if [ "${#files[@]}" -eq 0 ]; then
        echo "$template: no installed files for it (see bench/README)"
        continue
    fi
    bytes=$(cat "${files[@]}" | wc -c)
    mapfile -t commands < <(commands_for "$build" "$template")
    times="$work/times"
    for _ in $(seq "$runs"); do
        for index in "${!commands[@]}"; do
            # shellcheck disable=SC2086
            echo "$index $(one_run "$work/empty" ${commands[$index]#*|} "${files[@]}" 2>/dev/null)"
        done
    done > "$times"
    seconds_of() { awk -v k="$1" '$1 == k { print $2 }' "$times" | median; }
    peak_of() { awk -v k="$1" '$1 == k { print $3 }' "$times" | sort -n | tail -n 1; }
    own=$(seconds_of 2)
    echo "$template over ${#files[@]} files of $(( bytes / 1000 )) kB:"
    for index in "${!commands[@]}"; do
        seconds=$(seconds_of "$index")
        row=$(rate_row "${commands[$index]%%|*}" "$seconds" "$bytes")
        awk -v r="$row" -v x="$(ratio "$seconds" "$own")" -v k="$(peak_of "$index")" \
            'BEGIN { printf "%s   x %-5s %6.1f MB peak\n", r, x, k / 1024 }'
    done
done
