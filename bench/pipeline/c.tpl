# The line pipeline alone, on C: the regions of templates/c.tpl (literals, comments and
# preprocessor lines) and nothing else. Its one block and its one keyword never occur in C,
# and it has no statement rules, so pralofmt reads each line, finds its regions, strips its
# indentation and writes it. bench/throughput.sh times it beside mawk: what the engine costs
# before any rule of a template.

DELIMITERS:
( ) ; ,

COMMENTS:
/* */

BLOCKS:
begin_block_never_in_c 1 end_block_never_in_c 1

KEYWORDS:
keyword_never_in_c

GENERAL:
AI 4

REGIONS:
STRING " " ESCAPE \
STRING ' ' ESCAPE \
LINE //
BLOCK /* */ MIDDLE *
VERBATIM #
SWITCH /*pralo
