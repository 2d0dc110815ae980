# Helpers of the benchmark scripts; sourced, with $measure set to the measure program.

runs=${RUNS:-5}

# The corpus in folder $1 of the template named $2, or nothing when there is none.
corpus_of() {
    case $2 in
        c) echo "$1/c.c" ;;
        pascal) echo "$1/pascal.pas" ;;
        sql) echo "$1/sql.sql" ;;
        sh | shell) echo "$1/sh.sh" ;;
        *) echo "" ;;
    esac
}

# The median of the numbers on standard input.
median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print 0; else if (NR % 2) print v[(NR + 1) / 2];
        else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Every tool reads and writes bytes, as pralofmt does, and writes to a real file: some copy
# to /dev/null without reading at all.
export LC_ALL=C
bench_output=$(mktemp)
trap 'rm -f "$bench_output"' EXIT

# One timed run: "seconds peak_kilobytes" of COMMAND reading INPUT, writing a scratch file.
# The file is made anew for each run: emptying the last run's output would be timed too.
one_run() {
    local input=$1; shift
    rm -f "$bench_output"
    "$measure" "$input" "$bench_output" "$@" || true
}

# The median seconds of $runs runs.
median_seconds() {
    local input=$1; shift
    for _ in $(seq "$runs"); do one_run "$input" "$@"; done | cut -d' ' -f1 | median
}

# The largest peak resident memory, in kilobytes, of $runs runs.
peak_kilobytes() {
    local input=$1; shift
    for _ in $(seq "$runs"); do one_run "$input" "$@"; done | cut -d' ' -f2 | sort -n | tail -n 1
}

# Prints "  NAME  seconds  MB/s" for SIZE bytes.
rate_row() {
    awk -v n="$1" -v s="$2" -v b="$3" \
        'BEGIN { printf "  %-30s %8.3f s %9.1f MB/s\n", n, s, (s > 0 ? b / 1e6 / s : 0) }'
}

# The ratio of two times as "A/B".
ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'
}
