# The line pipeline alone, on C: the regions of templates/c.tpl (literals, comments and
# preprocessor lines) and its delimiters, with no block, no keyword and no statement rule,
# so pralofmt reads each line, finds its regions, strips its indentation and writes it.
# bench/throughput.sh times it beside mawk: what the engine costs before any rule of a
# template.

DELIMITERS:
( ) ; ,

COMMENTS:
/* */

GENERAL:
AI 4

REGIONS:
STRING " " ESCAPE \
STRING ' ' ESCAPE \
LINE //
BLOCK /* */ MIDDLE *
VERBATIM #
SWITCH /*pralo
