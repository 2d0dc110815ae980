# SQL scripts: tables, views, triggers and queries.
#
# This template only re-indents, by parentheses and by the blocks of
# BEGIN ... END and CASE ... END. It never splits or joins a line: the
# engine cannot see where a -- comment ends, so a break there would turn
# comment text into SQL. A string literal that goes on across lines would
# change with its indentation: switch formatting off around it.
#
# Reserved words act only in capitals, as most SQL style guides write
# them; the same words in the small letters of comment prose do nothing.
# A -- comment is no comment to the engine (see COMMENTS), so keep its
# parentheses balanced.
#
# Switch comments: a line holding /*pralo- */ keeps the lines after it as
# they are, up to a line holding /*pralo+ */.

DELIMITERS:
# Parentheses must be tokens of their own, also in "VALUES(" or "x)".
( )
# Quotes must be tokens so that words and parentheses inside strings and
# quoted names are skipped; SQL doubles a quote inside, which toggles twice.
' "
# "END;" must be found as "END".
; ,

COMMENTS:
# Only this pair. The real "--" and "/*" are not listed: the engine reads
# a comment that begins "--" followed by "-" or "+" as a switch, and
# separator lines such as "-----" would stop formatting.
/*pralo */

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
