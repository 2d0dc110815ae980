# The line pipeline alone, on SQL: the regions of templates/sql.tpl (strings, quoted names
# and comments) and its delimiters, with no block, no keyword and no statement rule, so
# pralofmt reads each line, finds its regions, strips its indentation and writes it.
# bench/throughput.sh times it beside mawk: what the engine costs before any rule of a
# template.

DELIMITERS:
( ) ; ,

COMMENTS:
/* */

GENERAL:
AI 4

REGIONS:
STRING ' ' DOUBLED LINES
STRING " " DOUBLED LINES
LINE --
BLOCK /* */
SWITCH /*pralo
