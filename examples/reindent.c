/* Lines flattened to the margin, for the C template to indent again: bodies
* without braces, wrapped statements and calls, case labels, and comments
whose lines begin with a star or with text.
*/
#include <stdio.h>
#include <string.h>

#define CLAMP(x, lo, hi) \
((x) < (lo) ? (lo) : \
(x) > (hi) ? (hi) : (x))

static const char *const names[] = {
"zero",
"one (",
"two [",
};

static int
weight(const char *text,
int scale)
{
int total = 0;
for (size_t i = 0; i < strlen(text); ++i)
if (text[i] == '(')
if (scale > 1)
total += scale;
else
total -= 1;
total = CLAMP(total, -10,
10);
/* A bracket inside a comment: ( opens nothing.
* The lines with a star stand under the first star,
and the lines of text under the text.
*/
if (total > 0 &&
scale > 0)
total = total * 2 +
scale;
return total;
}

int tally(int which)
{
int sum = 0;
switch (which) {
case 0:
sum = weight(names[0], 1);
break;
case 1: {
sum = weight(names[1],
weight("((", 2));
break;
}
default:
sum = (int)strlen(")");
}
while (sum > 100)
sum /= 2;
do
sum++;
while (sum < 3);
if (sum)
{
printf("%d [%s]\n", sum,
names[which % 3]);
}
return sum;
}
