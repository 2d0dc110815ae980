#!/usr/bin/env bash
# Kills formatting in place at random moments and counts what each kill left behind:
# pralofmt -i --backup on a 100 MB file (KILLS times, 200 by default), and pralo's in-place
# run in tmux (PRALO_KILLS times, 50 by default). After every kill the source must hold its
# old or its new text whole, a backup must hold the old text, and no other file may be left.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
kills=${KILLS:-200}
pralo_kills=${PRALO_KILLS:-50}
template=$(pwd)/bench/c_like.tpl
work=$(mktemp -d)
socket="pralo-kill-$$"
trap 'tmux -L "$socket" kill-server >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

now() { date +%s%N; }
random_seconds() { awk -v r="$RANDOM" -v t="$1" 'BEGIN{printf "%.3f", r / 32767 * t}'; }

# One kill's outcome as a word: old, new, lost, bad-backup or leftovers.
judge() {
    local dir=$1 source=$2 old=$3 same_as_new=$4
    local backup=${source%.*}.old
    local state=lost
    if cmp -s "$dir/$source" "$old"; then
        state=old
    elif $same_as_new "$dir/$source"; then
        state=new
    fi
    if [ "$state" = lost ]; then echo lost; return; fi
    if [ -e "$dir/$backup" ] && ! cmp -s "$dir/$backup" "$old"; then echo bad-backup; return; fi
    if [ "$state" = new ] && [ ! -e "$dir/$backup" ]; then echo bad-backup; return; fi
    local others
    others=$(cd "$dir" && ls -A | grep -v -x -e "$source" -e "$backup" -e pralo.dat || true)
    if [ -n "$others" ]; then echo leftovers; return; fi
    echo "$state"
}

report() {
    local title=$1; shift
    printf '%s\n' "$@" | sort | uniq -c | awk -v t="$title" \
        'BEGIN{printf "%s:", t} {printf " %s %d,", $2, $1} END{print ""}' | sed 's/,$//'
}

# pralofmt on 100 MB.
mkdir -p bench/out
[ -f bench/out/input-100.c ] || "$build/generate_c_like" 100 bench/out/input-100.c
cp bench/out/input-100.c "$work/old.c"
"$build/pralofmt" -t "$template" -o "$work/new.c" "$work/old.c"
same_as_formatted() { cmp -s "$1" "$work/new.c"; }
mkdir "$work/run"
cp "$work/old.c" "$work/run/src.c"
start=$(now)
"$build/pralofmt" -t "$template" -i --backup "$work/run/src.c"
full_run=$(awk -v n=$(( $(now) - start )) 'BEGIN{printf "%.3f", n / 1e9 * 1.5}')
outcomes=()
for _ in $(seq "$kills"); do
    rm -rf "$work/run" && mkdir "$work/run"
    cp "$work/old.c" "$work/run/src.c"
    "$build/pralofmt" -t "$template" -i --backup "$work/run/src.c" &
    sleep "$(random_seconds "$full_run")"
    kill -KILL $! 2>/dev/null || true
    wait $! 2>/dev/null || true
    outcomes+=("$(judge "$work/run" src.c "$work/old.c" same_as_formatted)")
done
report "pralofmt -i --backup, $kills kills over ${full_run} s runs" "${outcomes[@]}"

# pralo in tmux, on a smaller file: its screen makes each run longer.
if ! command -v tmux >/dev/null; then
    echo "pralo in place: tmux is not installed"
    exit 0
fi
head -n 200000 bench/out/input-100.c > "$work/old.c"
lines=$(wc -l < "$work/old.c")
# The header's times differ from run to run; the rest must be the formatted text whole.
timeless() { grep -v -e 'Modification Time' -e 'Format Time' -e 'Time required' "$1"; }
# Made under the names pralo is given, which the header shows.
mkdir -p "$work/run" && cp "$work/old.c" "$work/run/src.c" && cp "$template" "$work/c_like.tpl"
(cd "$work/run" && "$build/pralofmt" -t ../c_like.tpl --classic --header --stop "$lines" \
    -o ../new.c src.c)
timeless "$work/new.c" > "$work/new-timeless.c"
same_as_classic() { timeless "$1" | cmp -s - "$work/new-timeless.c"; }
screen_has() { tmux -L "$socket" capture-pane -p 2>/dev/null | grep -qF -- "$1"; }
wait_for() {
    local deadline=$(( $(now) + 30000000000 ))
    until screen_has "$1"; do
        [ "$(now)" -lt "$deadline" ] || return 1
    done
}
in_place_run() {
    rm -rf "$work/run" && mkdir "$work/run"
    cp "$work/old.c" "$work/run/src.c"
    cp "$template" "$work/c_like.tpl"
    tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 -c "$work/run" \
        "exec env TERM=tmux-256color '$build/pralo' src.c ../c_like.tpl"
    wait_for "Enter filenames then press <ESC>"
    tmux -L "$socket" send-keys Down Down Down Down BSpace BSpace BSpace BSpace
    tmux -L "$socket" send-keys -l "$lines"
    wait_for "Stop   Line   : $lines"
}
in_place_run
start=$(now)
tmux -L "$socket" send-keys Escape
wait_for "Press any key to return to the operating system"
full_run=$(awk -v n=$(( $(now) - start )) 'BEGIN{printf "%.3f", n / 1e9 * 1.5}')
tmux -L "$socket" kill-server >/dev/null 2>&1 || true
outcomes=()
for _ in $(seq "$pralo_kills"); do
    in_place_run
    pid=$(tmux -L "$socket" display-message -p '#{pane_pid}')
    tmux -L "$socket" send-keys Escape
    sleep "$(random_seconds "$full_run")"
    kill -KILL "$pid" 2>/dev/null || true
    tmux -L "$socket" kill-server >/dev/null 2>&1 || true
    outcomes+=("$(judge "$work/run" src.c "$work/old.c" same_as_classic)")
done
report "pralo in place, $pralo_kills kills over ${full_run} s runs" "${outcomes[@]}"
