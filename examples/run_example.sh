#!/usr/bin/env bash
# Starts the interactive program on the C example with the shipped C template. The result
# goes to a named file in the build folder, so the example itself stays as it is; press ESC
# on the form to format. Without a terminal, the headless program shows the result instead.
# $1 is the build folder.
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ ! -t 0 ] || [ ! -t 1 ]; then
    exec "$build/pralofmt" -t "$root/templates/c.tpl" "$root/examples/queue.c"
fi
output="$build/queue.formatted.c"
rm -f "$output"
cd "$build"
status=0
"$build/pralo" "$root/examples/queue.c" "$root/templates/c.tpl" "$output" || status=$?
[ -f "$output" ] && echo "The formatted example is in $output"
exit "$status"
