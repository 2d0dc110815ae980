/* lexical.c: what a formatter must tell from code. Each function breaks a
 * rule set that cannot see strings, comments or preprocessor lines.
 *   { a brace in a comment is no block }
 */
#include <stdio.h>
#include <string.h>

#define BLOCK_OPEN {
#define SWAP(a, b) do { \
        int swap_ = (a); \
        (a) = (b); (b) = swap_; \
    } while (0)

/* don't let this apostrophe hide the braces after it */
static int depth(const char *text) {
int level = 0;
for (; *text; ++text) {
if (*text == '{') { ++level; }
else if (*text == '}') {  /* two
                               lines */
--level;
}
}
return level;
}

static const char *patterns[] = {
"src/*.c", "{", "(*", "\"}\"",
"tab	inside", "raw  byte",
};

int main(void) {
    // a line comment with { a brace
  char quote = '\'';  char slash = '\\';
        int a = 1, b = 2;
SWAP(a, b);
const char *long_text = "first half \
   second half";
        /*
         * A block comment whose lines move with its first line.
         */
for (int i = 0; i < 5; ++i) {
printf("%s %d\n", patterns[i], depth(patterns[i]));
}
switch (a) {
case 1: puts("one {"); break;
default: puts("other }"); break;
}
printf("%c%c%zu\n", quote, slash, strlen(long_text));
return b - 1;
}
