# The line pipeline alone, on Pascal: the regions of templates/pascal.tpl (strings and the
# three comments) and its delimiters, with no block, no keyword and no statement rule, so
# pralofmt reads each line, finds its regions, strips its indentation and writes it.
# bench/throughput.sh times it beside mawk: what the engine costs before any rule of a
# template.

DELIMITERS:
:= : ; , . ( ) [ ]

COMMENTS:
{ }

GENERAL:
AI 2

REGIONS:
STRING ' ' DOUBLED
BLOCK { } MIDDLE *
BLOCK (* *) MIDDLE *
LINE //
SWITCH {pralo
