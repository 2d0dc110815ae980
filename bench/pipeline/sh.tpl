# The line pipeline alone, on shell: the regions of templates/sh.tpl (quotes, comments,
# here-documents and escapes) and its delimiters, with no block, no keyword and no
# statement rule, so pralofmt reads each line, finds its regions, strips its indentation
# and writes it. bench/throughput.sh times it beside mawk: what the engine costs before
# any rule of a template.

DELIMITERS:
; & | ( ) { }

COMMENTS:
:' '

GENERAL:
AI 4

REGIONS:
STRING " " ESCAPE \ LINES
STRING ' ' LINES
STRING $' ' ESCAPE \ LINES
STRING ` ` ESCAPE \ LINES
LINE # WORD
HEREDOC <<
ESCAPE \
SWITCH #pralo
