#!/usr/bin/env bash
# Re-indent recovery: real code flattened to the margin and indented again, by pralofmt with
# the shipped templates and by the language-specific indenters, in one run. The sources are
# named in bench/README ("Re-indent recovery").
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
# The build folder, as given or from the project root.
build=$(cd "${1:-build}" && pwd)
fmt="$build/pralofmt"
score="$root/bench/reindent_score.py"
work="$root/bench/out/reindent"
pascal_sample=${PASCAL_SAMPLE:-200}
shell_sample=${SHELL_SAMPLE:-100}

packages=(python3 file vim vim-runtime astyle indent shfmt fpc-source libcurl4-doc
          libcurl4-openssl-dev libevent-dev libssh-doc libssh-dev libxml2-doc libxml2-dev
          zlib1g-dev nettle-dev libxmlsec1-dev libnftnl-dev libmnl-dev libyaml-doc libyaml-dev
          libmodbus-dev libpng-dev bash dash)
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    as_root=()
    [ "$(id -u)" -ne 0 ] && as_root=(sudo)
    "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 \
        install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

rm -rf "$work"
mkdir -p "$work"

# The corpora: Debian's example C programs, a fixed sample of the Free Pascal packages and
# the sh and bash scripts of /usr/bin, each list sorted so that every run sees the same files.
find /usr/share/doc -path '*examples*' -type f -name '*.c' | sort >"$work/c.list"
find /usr/share/fpcsrc -path '*/packages/*' -type f \( -name '*.pp' -o -name '*.pas' \) |
    sort | awk -v n="$pascal_sample" '{ lines[NR] = $0 }
        END { if (NR == 0) exit; step = NR / n; if (step < 1) step = 1
              for (i = 1; i <= NR && i <= n * step; i += step) print lines[int(i)] }' \
        >"$work/pascal.list"
for file in /usr/bin/*; do
    [ -f "$file" ] || continue
    case $(file -bL "$file") in
        "POSIX shell script"* | "Bourne-Again shell script"*) readlink -f "$file" ;;
    esac
done | sort -u | head -n "$shell_sample" >"$work/sh.list"

vim_tool() {  # filetype [cinoptions]
    echo "vim -u NONE -N -es -i NONE -c 'filetype plugin indent on' -c 'set ft=$1'" \
        "-c 'set sw={w} sts={w} et ${2:-}' -c 'normal gg=G' -c wq {in}"
}

# One row: the name, then lines, recovered lines, percent and failed files.
row() {  # name list [--in-place] tool
    local name=$1 list=$2
    shift 2
    local result
    result=$(xargs -a "$list" -d '\n' python3 "$score" "$@")
    read -r lines same percent failed <<<"$result"
    printf '  %-40s %6s%%   %6s of %6s lines, %s files failed\n' "$name" "$percent" "$same" \
        "$lines" "$failed"
}

corpus() {  # language list
    echo "$1: $(wc -l <"$2") files, flattened and indented again with each file's own step"
}

corpus C "$work/c.list"
row "flat" "$work/c.list" --tool 'cat {in}'
row "pralofmt c.tpl" "$work/c.list" --tool "$fmt -t $root/templates/c.tpl --indent-size {w} {in}"
row "pralofmt c.tpl, --indent-size auto" "$work/c.list" \
    --tool "$fmt -t $root/templates/c.tpl --indent-size auto {in}"
row "vim" "$work/c.list" --in-place --tool "$(vim_tool c cino=\(0)"
row "astyle" "$work/c.list" --tool "astyle --options=none --project=none --mode=c \
--indent=spaces={w} --keep-one-line-blocks --keep-one-line-statements < {in}"
row "GNU indent -kr" "$work/c.list" --tool 'indent -kr -i{w} -nut -st {in}'
row "GNU indent -orig" "$work/c.list" --tool 'indent -orig -i{w} -nut -st {in}'

corpus Pascal "$work/pascal.list"
row "flat" "$work/pascal.list" --tool 'cat {in}'
row "pralofmt pascal.tpl" "$work/pascal.list" \
    --tool "$fmt -t $root/templates/pascal.tpl --indent-size {w} {in}"
row "pralofmt pascal.tpl, --indent-size auto" "$work/pascal.list" \
    --tool "$fmt -t $root/templates/pascal.tpl --indent-size auto {in}"
row "vim" "$work/pascal.list" --in-place --tool "$(vim_tool pascal)"

corpus Shell "$work/sh.list"
row "flat" "$work/sh.list" --tool 'cat {in}'
row "pralofmt sh.tpl" "$work/sh.list" --tool "$fmt -t $root/templates/sh.tpl --indent-size {w} {in}"
row "pralofmt sh.tpl, --indent-size auto" "$work/sh.list" \
    --tool "$fmt -t $root/templates/sh.tpl --indent-size auto {in}"
row "vim" "$work/sh.list" --in-place --tool "$(vim_tool sh)"
row "shfmt" "$work/sh.list" --tool 'shfmt -i {w} {in}'

# Alignment that a second run leaves alone: the C template with AL (each line aligned with
# the line above) and with GA (a run of lines aligned at once), each run twice on the C files.
stability() {  # name general-line
    local template="$work/$1.tpl" changed=0 total=0
    sed "s/^AI 4\$/AI 4\n$2/" "$root/templates/c.tpl" >"$template"
    while IFS= read -r file; do
        total=$((total + 1))
        "$fmt" -t "$template" "$file" >"$work/once.c" 2>/dev/null
        "$fmt" -t "$template" "$work/once.c" >"$work/twice.c" 2>/dev/null
        cmp -s "$work/once.c" "$work/twice.c" || changed=$((changed + 1))
    done <"$work/c.list"
    printf '  %-40s %4s of %s files change on a second run\n' "c.tpl with $2" "$changed" "$total"
}
echo "Alignment stability on the C files"
stability aligned "AL = 20"
stability grouped "GA ="
