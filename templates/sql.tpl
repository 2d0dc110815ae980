# SQL scripts: tables, views, triggers and queries.
#
# This template re-indents, by parentheses and by the blocks of
# BEGIN ... END and CASE ... END, and sets trailing comments in a column.
# The REGIONS section names SQL's strings and quoted names, which double
# their quote inside and may go on across lines, and its -- and /* */
# comments. A line inside a string that goes on is kept as it is, and no
# parenthesis or reserved word inside a string or a comment counts.
#
# Reserved words act only in capitals, as most SQL style guides write
# them; the same words in small letters do nothing.
#
# Switch comments: a line holding /*pralo- */ keeps the lines after it as
# they are, up to a line holding /*pralo+ */.

DELIMITERS:
# Parentheses must be tokens of their own, also in "VALUES(" or "x)".
( )
# "END;" must be found as "END".
; ,

COMMENTS:
# The header block is an SQL comment.
/* */

BLOCKS:
# Every block token moves the lines after it; a closing token that begins
# its line moves its own line too, through the < code under KEYWORDS.
( 2 ) 2
BEGIN 2 END 2
CASE 2 END 2

KEYWORDS:
# Block tokens act only when they are keywords too.
(
) 1 <
BEGIN
CASE
END 1 <
# Each new object begins at the left margin, whatever came before.
CREATE 1 RS

GENERAL:
# Four columns for each level.
AI 4
# Trailing comments stand in one column, so that the line ends at column 60.
CO 60

REGIONS:
STRING ' ' DOUBLED LINES
STRING " " DOUBLED LINES
LINE --
BLOCK /* */
SWITCH /*pralo
