# Modula-2: program, definition and implementation modules.
#
# This template re-indents, by the statement blocks that END closes. The
# REGIONS section names its strings and its comments, which nest: no
# reserved word inside them counts, and the lines inside a comment that
# spans lines move with its first line. Reserved words are written in
# capitals, and only those are listed: an identifier "end" is no keyword.
# Declarations under CONST, TYPE and VAR stay at the level of their
# keyword. No line is split or joined, so that line numbers in the
# compiler's messages and in assertions stay as they were.
#
# Switch comments: a line holding (*pralo- *) keeps the lines after it as
# they are, up to a line holding (*pralo+ *).

DELIMITERS:
# The comment tokens stay whole, for the header block.
(* *)
# The bar of CASE must be a token to be found as a keyword.
| := : ; , . ( ) [ ]

COMMENTS:
# The header block is a Modula-2 comment.
(* *)

BLOCKS:
# Every block token moves the lines after it; a closing token that begins
# its line moves its own line too, through the < code under KEYWORDS.
BEGIN 2 END 2
THEN 2 END 2
DO 2 END 2
LOOP 2 END 2
CASE 2 END 2
RECORD 2 END 2
REPEAT 2 UNTIL 2
# ELSIF closes the block of the THEN before it; its own THEN opens the next.
THEN 2 ELSIF 2

KEYWORDS:
# Block tokens act only when they are keywords too.
BEGIN
THEN
DO
LOOP
CASE
RECORD
REPEAT
END 1 <
UNTIL 1 <
ELSIF 1 <
# These stand one step out, at the level of the statement they belong to.
ELSE 1 <
| 1 <
# Modules, imports and procedures begin at the left margin: this also mends
# the indentation after a stray block word in a comment that spans lines.
MODULE 1 RS
DEFINITION 1 RS
IMPLEMENTATION 1 RS
FROM 1 RS
IMPORT 1 RS
PROCEDURE 1 RS

GENERAL:
# Two columns for each level.
AI 2

REGIONS:
# Neither quote can stand inside a string of its own kind.
STRING " "
STRING ' '
BLOCK (* *) NESTS
SWITCH (*pralo
