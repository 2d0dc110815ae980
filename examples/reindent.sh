#!/bin/sh
# reindent.sh: lines flattened to the margin, for the shell template to
# indent again: commands that go on after \, | and &&.
total=0
for word in alpha "beta |" gamma; do
if [ "$word" != gamma ] &&
[ -n "$word" ]; then
total=$((total + 1))
fi
printf '%s\n' "$word" |
tr a-z A-Z
done
echo "total:" \
"$total" \
"words"
[ "$total" -gt 1 ] ||
echo "few words"
echo "a line that ends in a quoted \\"
echo done
