#!/usr/bin/env bash
# Times an interactive run of pralo in tmux on a 100,000-line file, from ESC to the return
# prompt, side by side with pralofmt on the same file.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
template=$(pwd)/bench/c_like.tpl
work=$(mktemp -d)
socket="pralo-bench-$$"
trap 'tmux -L "$socket" kill-server >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

if ! command -v tmux >/dev/null; then
    echo "interactive run: tmux is not installed"
    exit 0
fi
[ -f bench/out/input-100.c ] || "$build/generate_c_like" 100 bench/out/input-100.c
head -n 100000 bench/out/input-100.c > "$work/source.c"
head -n 10 bench/out/input-100.c > "$work/short.c"
cp "$template" "$work/c_like.tpl"

now() { date +%s%N; }
screen_has() { tmux -L "$socket" capture-pane -p | grep -qF -- "$1"; }
wait_for() {
    local deadline=$(( $(now) + 60000000000 ))
    until screen_has "$1"; do
        [ "$(now)" -lt "$deadline" ] || { echo "timed out waiting for: $1"; exit 1; }
    done
}

interactive_run() {
    local source=${1:-source.c}
    rm -f "$work/out.c" "$work/pralo.dat"
    tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 -c "$work" \
        "env TERM=tmux-256color '$build/pralo' $source c_like.tpl out.c; sleep 600"
    wait_for "Enter filenames then press <ESC>"
    # Down four times to the Stop Line field, then 100000 in place of 9999.
    tmux -L "$socket" send-keys Down Down Down Down BSpace BSpace BSpace BSpace 1 0 0 0 0 0
    wait_for "Stop   Line   : 100000"
    local start
    start=$(now)
    tmux -L "$socket" send-keys Escape
    wait_for "Press any key to return to the operating system"
    local end
    end=$(now)
    tmux -L "$socket" kill-server >/dev/null 2>&1 || true
    echo $(( (end - start) / 1000000 ))
}

headless_run() {
    local start end
    start=$(now)
    "$build/pralofmt" -t "$work/c_like.tpl" --stop 100000 -o "$work/headless.c" "$work/source.c"
    end=$(now)
    echo $(( (end - start) / 1000000 ))
}

best() { sort -n | head -n 1; }
interactive=$(for _ in 1 2 3; do interactive_run; done | best)
headless=$(for _ in 1 2 3; do headless_run; done | best)
# What any run costs between the two screens: the terminal library's wait after ESC (to tell
# it from the start of a key sequence), the start of the run and the polling of the screen.
short=$(for _ in 1 2 3; do interactive_run short.c; done | best)
echo "Interactive run on 100,000 lines (best of 3, ESC to the return prompt):"
echo "  pralo     ${interactive} ms"
echo "  pralofmt  ${headless} ms"
awk -v i="$interactive" -v h="$headless" 'BEGIN{ if (h > 0) printf "  pralo takes %.2f times as long as pralofmt\n", i/h }'
echo "  pralo on 10 lines, the same way: ${short} ms (key decoding, start and polling)"
awk -v i="$interactive" -v h="$headless" -v s="$short" \
    'BEGIN{ if (h > 0) printf "  less that, pralo takes %.2f times as long as pralofmt\n", (i - s)/h }'
