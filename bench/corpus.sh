#!/usr/bin/env bash
# Builds the real-code inputs of the benchmark from installed packages (see README):
#   corpus.sh DIR  writes DIR/c.c, DIR/pascal.pas, DIR/sql.sql and DIR/sh.sh.
# Each is the package files concatenated in name order, then repeated whole up to about
# $CORPUS_MB megabytes, so that a run is long enough to time.
set -euo pipefail
dir=$1
target=$(( ${CORPUS_MB:-50} * 1000000 ))
mkdir -p "$dir"

# True when the file's braces balance: a C file whose braces do not cannot be re-indented
# to a meaningful result, and one that leaves a block open would shift all that follows.
braces_balance() {
    tr -cd '{}' < "$1" | awk '{ depth = 0; for (i = 1; i <= length($0); i++) {
        depth += substr($0, i, 1) == "{" ? 1 : -1; if (depth < 0) exit 1 } exit depth != 0 }'
}

# Concatenates the files named after the first argument, in that order, up to the target
# size, then repeats the whole up to it.
build() {
    local out=$1 filter=$2
    shift 2
    local once="$out.once"
    : > "$once"
    for file in "$@"; do
        [ "$filter" = all ] || "$filter" "$file" || continue
        cat "$file" >> "$once"
        # A file without a last line end would join its last line to the next file's first.
        [ -z "$(tail -c 1 "$file")" ] || echo >> "$once"
        [ "$(stat -c %s "$once")" -lt "$target" ] || break
    done
    local size
    size=$(stat -c %s "$once")
    if [ "$size" -eq 0 ]; then
        rm -f "$once"
        echo "$(basename "$out"): no sources installed" >&2
        return 0
    fi
    : > "$out"
    while [ "$(stat -c %s "$out")" -lt "$target" ]; do
        cat "$once" >> "$out"
    done
    echo "$(basename "$out"): $(( size / 1000 )) kB of sources, repeated to $(( $(stat -c %s "$out") / 1000000 )) MB"
    rm -f "$once"
}

# The files that `find ARGS` names, sorted.
files_of() {
    find "$@" -print0 2>/dev/null | sort -z | tr '\0' '\n'
}

is_shell_script() {
    head -c 64 "$1" | head -n 1 | grep -qE '^#! ?/(usr/)?bin/(env )?(ba|da)?sh( |$)'
}

mapfile -t c_files < <(files_of /usr/share/doc -name '*.c')
mapfile -t pascal_files < <(files_of /usr/share/fpcsrc \( -name '*.pas' -o -name '*.pp' \))
mapfile -t sql_files < <(files_of /usr/share/postgresql -name '*.sql')
mapfile -t shell_files < <(files_of /usr/bin -maxdepth 1 -type f)
[ -s "$dir/c.c" ] || build "$dir/c.c" braces_balance "${c_files[@]}"
[ -s "$dir/pascal.pas" ] || build "$dir/pascal.pas" all "${pascal_files[@]}"
[ -s "$dir/sql.sql" ] || build "$dir/sql.sql" all "${sql_files[@]}"
[ -s "$dir/sh.sh" ] || build "$dir/sh.sh" is_shell_script "${shell_files[@]}"
