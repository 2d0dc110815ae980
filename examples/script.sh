#!/bin/sh
# script.sh: quotes, comments and heredocs that hold the shell's own words.
# A comment with if, then and { does nothing.
count=0
greet() {
echo "hello, $1 { not a block"
}
for word in one "two done" 'three; fi' four; do
if [ "$word" = four ]; then # then again
count=$((count + 1))
elif [ "${#word}" -gt 3 ]; then
  echo "long: $word"   # the length test uses ${#word}, which is no comment
else
echo it\'s short
fi
done
case "$count" in
1) echo "one case" ;;
*) echo 'other esac' ;;
esac
cat <<EOF
    a heredoc body: if then fi
  kept exactly, "quotes" and 'all'
EOF
cat <<'DONE' | tr a-z A-Z
	done and fi stay as written
DONE
text="a string that
    goes on over lines { then"
greet "$text"
printf '%s\n' "$count"
