#!/usr/bin/env bash
# Lexical correctness of the shipped templates on real code from the machine's own packages:
# object code of C and Pascal files before and after formatting, shell parse checks, parse
# dumps and traces, stability of every template on every file, and throughput on real C.
# The sources are named in bench/README.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
# The build folder, as given or from the project root.
build=$(cd "${1:-build}" && pwd)
fmt="$build/pralofmt"
measure="$build/measure"
work="$root/bench/out/lexical"
big=2147483647
old_c_template="$root/tests/golden/c_without_regions/c.tpl"

packages=(gcc binutils pkg-config fp-compiler fpc-source libcurl4-doc libcurl4-openssl-dev
          libevent-dev libssh-doc libssh-dev libxml2-doc libxml2-dev zlib1g-dev nettle-dev
          libxmlsec1-dev libnftnl-dev libmnl-dev libyaml-doc libyaml-dev libmodbus-dev lua5.4
          lua-penlight lua-ldoc lua-busted dash bash)
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=""
    [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
    $sudo_cmd apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
fi

rm -rf "$work"
mkdir -p "$work"

format_to() {  # template source target
    "$fmt" -t "$1" --no-header --stop "$big" "$2" >"$3"
}

# Each corpus file is copied to before/ and after/ under the same relative name, so that
# __FILE__ and the compilers' own names agree.
collect_c() {
    local n=0
    while IFS= read -r source; do
        n=$((n + 1))
        local folder="$work/c/$n" name
        name=$(basename "${source%.gz}")
        mkdir -p "$folder/before" "$folder/after"
        if [[ $source == *.gz ]]; then
            gzip -dc "$source" >"$folder/before/$name"
        else
            cp "$source" "$folder/before/$name"
        fi
        dirname "$source" >"$folder/origin"
        format_to "$root/templates/c.tpl" "$folder/before/$name" "$folder/after/$name"
    done < <(find /usr/share/doc -type f \( -name '*.c' -o -name '*.c.gz' \) | sort)
}

object_dump() {  # folder name: section contents and relocations, without the file name
    (cd "$1" && objdump -s -r "${2%.*}.o" | tail -n +3)
}

c_flags=()
read -r -a c_flags <<<"$(pkg-config --cflags libxml-2.0 xmlsec1 libmodbus 2>/dev/null)"
c_flags+=(-I/usr/include/nettle)

compile_c() {  # folder name origin
    (cd "$1" && gcc -c -O2 -w -I"$3" "${c_flags[@]}" "$2" -o "${2%.*}.o") >/dev/null 2>&1
}

c_compile_check() {
    local compiled=0 same=0 differ=0 broken=0
    for folder in "$work"/c/*/; do
        local name origin
        name=$(basename "$(ls "$folder/before"/*.c)")
        origin=$(cat "$folder/origin")
        compile_c "$folder/before" "$name" "$origin" || continue
        compiled=$((compiled + 1))
        if ! compile_c "$folder/after" "$name" "$origin"; then
            broken=$((broken + 1))
            echo "    does not compile after formatting: $(cat "$folder/origin")/$name"
        elif [ "$(object_dump "$folder/before" "$name")" == "$(object_dump "$folder/after" "$name")" ]; then
            same=$((same + 1))
        else
            differ=$((differ + 1))
            echo "    object code differs: $(cat "$folder/origin")/$name"
        fi
    done
    echo "  C: $compiled files compile; same object code $same, different $differ, broken $broken"
}

# Free Pascal's example and demo programs: those that compile alone, up to $pascal_limit.
pascal_limit=${PASCAL_LIMIT:-300}
pascal_compile_check() {
    local compiled=0 same=0 differ=0 broken=0 n=0
    while IFS= read -r source && [ "$compiled" -lt "$pascal_limit" ]; do
        n=$((n + 1))
        local folder="$work/pascal/$n" name origin
        name=$(basename "$source")
        origin=$(dirname "$source")
        mkdir -p "$folder/before" "$folder/after"
        cp "$source" "$folder/before/$name"
        (cd "$folder/before" && timeout 20 fpc -Cn -Fi"$origin" -Fu"$origin" "$name") \
            >/dev/null 2>&1 && [ -f "$folder/before/${name%.*}.o" ] || continue
        compiled=$((compiled + 1))
        format_to "$root/templates/pascal.tpl" "$source" "$folder/after/$name"
        if ! (cd "$folder/after" && timeout 20 fpc -Cn -Fi"$origin" -Fu"$origin" "$name") \
            >/dev/null 2>&1; then
            broken=$((broken + 1))
            echo "    does not compile after formatting: $source"
        elif [ "$(object_dump "$folder/before" "$name")" == "$(object_dump "$folder/after" "$name")" ]; then
            same=$((same + 1))
        else
            differ=$((differ + 1))
            echo "    object code differs: $source"
        fi
    done < <(find /usr/share/fpcsrc \( -path '*examples*' -o -path '*/tests/*' -o -path '*/demo*' \) \
                  \( -name '*.pp' -o -name '*.pas' -o -name '*.lpr' \) | sort)
    echo "  Pascal: $compiled files compile; same object code $same, different $differ, broken $broken"
}

shell_scripts() {
    for file in /usr/bin/* /usr/sbin/*; do
        [ -f "$file" ] && [ ! -L "$file" ] || continue
        head -c 40 "$file" | head -n 1 | grep -qE '^#! ?/(usr/)?bin/(env )?(ba)?sh' && echo "$file"
    done
}

# bash prints a function's body in its own layout, without comments: a parse dump.
parse_dump() {
    { echo '__pralo_dump() {'; cat "$1"; echo; echo '}'; echo 'declare -f __pralo_dump'; } |
        bash 2>/dev/null
}

shell_check() {
    mkdir -p "$work/sh"
    local total=0 same_sh=0 same_bash=0 dumps=0 same_dumps=0
    while IFS= read -r script; do
        total=$((total + 1))
        local after="$work/sh/$(basename "$script")"
        format_to "$root/templates/sh.tpl" "$script" "$after"
        local before_sh after_sh before_bash after_bash
        dash -n "$script" >/dev/null 2>&1; before_sh=$?
        dash -n "$after" >/dev/null 2>&1; after_sh=$?
        bash -n "$script" >/dev/null 2>&1; before_bash=$?
        bash -n "$after" >/dev/null 2>&1; after_bash=$?
        [ "$before_sh" == "$after_sh" ] && same_sh=$((same_sh + 1)) ||
            echo "    sh -n differs: $script"
        [ "$before_bash" == "$after_bash" ] && same_bash=$((same_bash + 1)) ||
            echo "    bash -n differs: $script"
        if [ "$before_bash" == 0 ]; then
            local dump_before
            dump_before=$(parse_dump "$script")
            if [ -n "$dump_before" ]; then
                dumps=$((dumps + 1))
                [ "$dump_before" == "$(parse_dump "$after")" ] && same_dumps=$((same_dumps + 1)) ||
                    echo "    parse dump differs: $script"
            fi
        fi
    done < <(shell_scripts)
    echo "  Shell: $total scripts; same sh -n status $same_sh, same bash -n status $same_bash;"
    echo "         parse dumps $dumps, of them the same after formatting $same_dumps"
}

# Lua libraries from Debian packages: the bytecode listing of luac, line numbers included,
# before and after formatting, without addresses and file names.
lua_listing() {
    luac5.4 -l -l -p "$1" 2>&1 | sed 's/0x[0-9a-f]*//g; s/<[^:>]*:/</; s/^luac5.4: [^:]*:/luac5.4:/'
}

lua_check() {
    mkdir -p "$work/lua"
    local total=0 same=0
    while IFS= read -r source; do
        total=$((total + 1))
        local after="$work/lua/$total.lua"
        format_to "$root/templates/lua.tpl" "$source" "$after"
        if [ "$(lua_listing "$source")" == "$(lua_listing "$after")" ]; then
            same=$((same + 1))
        else
            echo "    bytecode differs: $source"
        fi
    done < <(find /usr/share/lua -name '*.lua' 2>/dev/null | sort)
    echo "  Lua: $total files; the same luac listing after formatting $same"
}

# Scripts that only print: the set -x trace of each, run from the same path before and after.
trace_check() {
    local folder="$work/trace"
    mkdir -p "$folder"
    printf 'pralo\n' | gzip >"$folder/sample.gz"
    # zgrep and the like run pipelines whose traces interleave differently on every run.
    local runs=("which sh" "zcat $folder/sample.gz" "gunzip -c $folder/sample.gz"
                "ldd --version" "gettext.sh --version")
    local same=0 total=0
    for run in "${runs[@]}"; do
        local name=${run%% *} args=${run#* } script
        script=$(command -v "$name") || continue
        head -n 1 "$script" | grep -q 'sh' || continue
        local shell=bash
        head -n 1 "$script" | grep -q 'bash' || shell=dash
        cp "$script" "$folder/$name"
        # shellcheck disable=SC2086
        local before after
        before=$(cd "$folder" && $shell -x "./$name" $args 2>&1)
        format_to "$root/templates/sh.tpl" "$script" "$folder/$name"
        after=$(cd "$folder" && $shell -x "./$name" $args 2>&1)
        total=$((total + 1))
        [ "$before" == "$after" ] && same=$((same + 1)) || echo "    trace differs: $name"
    done
    echo "  Shell traces: $total scripts run with set -x, $same with the same trace"
}

# Every shipped template over every file: formatting the formatted text changes nothing.
stability_check() {
    local list="$work/all-files"
    {
        find "$work/c" -path '*/before/*.c'
        find /usr/share/fpcsrc -type f \( -name '*.pp' -o -name '*.pas' -o -name '*.inc' \)
        shell_scripts
        find /usr/share/lua /usr/share/doc -name '*.lua' 2>/dev/null
        echo "$root/examples/lexical.mod"
        echo "$root/examples/script.lua"
        find "$root/examples" -name '*.sql'
    } | sort -u >"$list"
    echo "  Stability over $(wc -l <"$list") files (C, Pascal, shell, Lua, Modula-2, SQL):"
    for template in "$root"/templates/*.tpl; do
        local folder="$work/stable/$(basename "$template" .tpl)"
        mkdir -p "$folder"
        local n=0
        while IFS= read -r file; do
            n=$((n + 1))
            cp "$file" "$folder/$n"
        done <"$list"
        "$fmt" -t "$template" --no-header --stop "$big" -i "$folder"/* 2>/dev/null
        local unstable
        unstable=$("$fmt" -t "$template" --no-header --stop "$big" --check "$folder"/* | wc -l)
        echo "    $(basename "$template"): $unstable files change on a second run"
    done
}

best_of() {  # input command...: "seconds", the fastest of $speed_runs runs
    local input=$1 best=""
    shift
    for _ in $(seq "$speed_runs"); do
        local figures
        rm -f "$work/timed.out"
        figures=$("$measure" "$input" "$work/timed.out" "$@")
        figures=${figures% *}
        if [ -z "$best" ] || awk -v a="$figures" -v b="$best" 'BEGIN{exit !(a<b)}'; then
            best=$figures
        fi
    done
    echo "$best"
}

speed_runs=${SPEED_RUNS:-5}
speed_check() {
    local corpus="$work/c-corpus.c"
    : >"$corpus"
    # The real C corpus, repeated until it is large enough to time.
    while [ "$(stat -c %s "$corpus")" -lt 50000000 ]; do
        cat "$work"/c/*/before/*.c >>"$corpus"
    done
    local megabytes
    megabytes=$(awk -v s="$(stat -c %s "$corpus")" 'BEGIN{printf "%.1f", s/1000000}')
    echo "  Throughput on $megabytes MB of real C (the corpus repeated; best of $speed_runs):"
    row() {
        awk -v n="$1" -v s="$2" -v mb="$megabytes" 'BEGIN{printf "    %-34s %6.2f s %8.1f MB/s\n", n, s, mb/s}'
    }
    # The two templates take turns, so that a busy machine slows both alike.
    local with="" without=""
    for _ in $(seq "$speed_runs"); do
        local a b
        rm -f "$work/timed.out"
        a=$("$measure" "$corpus" "$work/timed.out" "$fmt" -t "$root/templates/c.tpl" --no-header --stop "$big" -)
        rm -f "$work/timed.out"
        b=$("$measure" "$corpus" "$work/timed.out" "$fmt" -t "$old_c_template" --no-header --stop "$big" -)
        with=$(awk -v x="${a% *}" -v y="${with:-1e9}" 'BEGIN{print (x<y)?x:y}')
        without=$(awk -v x="${b% *}" -v y="${without:-1e9}" 'BEGIN{print (x<y)?x:y}')
    done
    row "pralofmt, c.tpl with regions" "$with"
    row "pralofmt, c.tpl as shipped before" "$without"
    row "sed 's/^[[:space:]]*//'" "$(best_of "$corpus" sed 's/^[[:space:]]*//')"
    row "awk '{print}'" "$(best_of "$corpus" awk '{print}')"
    awk -v a="$with" -v b="$without" 'BEGIN{printf "    with regions: %.2f times the speed of the template without them\n", b/a}'
}

echo "Lexical correctness of the shipped templates"
collect_c
c_compile_check
pascal_compile_check
shell_check
trace_check
lua_check
stability_check
speed_check
