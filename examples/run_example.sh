#!/usr/bin/env bash
# Formats the C example with the shipped C template and shows the result;
# the example file itself is left as it is. $1 is the build folder.
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
cd "$(dirname "$0")/.."
"$build/pralofmt" -t templates/c.tpl examples/queue.c
