# The rules of the benchmark: what a C formatter would have.
DELIMITERS:
; , ( ) { } [ ] /* */ " '

COMMENTS:
/* */

BLOCKS:
{ 2 } 1

KEYWORDS:
{
}
else CA
if
for
while
return
static
int
char
const
printf

GENERAL:
AL = 4
CO 72
AI 4
