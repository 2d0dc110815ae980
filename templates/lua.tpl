# Lua 5.1 to 5.4.
#
# This template re-indents by function, do, then and repeat blocks and by
# table constructors. The REGIONS section names Lua's strings, its long
# strings [[ ]] and [=[ ]=], which may go on across lines and are then
# kept as they are, and its -- and --[[ ]] comments: no keyword or brace
# inside them counts, so a "** {====" section marker in a comment does
# nothing. No line is split or joined.
#
# Switch comments: a line holding --pralo- keeps the lines after it as
# they are, up to a line holding --pralo+.

DELIMITERS:
# Keywords must be found also in "end)", "end," and "{}".
( ) { } ; ,

COMMENTS:
# The header block is a long comment.
--[[ ]]

BLOCKS:
function 2 end 2
then 2 end 2
do 2 end 2
repeat 2 until 2
# elseif closes the block of the then before it; its own then opens the next.
then 2 elseif 2
{ 2 } 2

KEYWORDS:
function
then
do
repeat
{
# A closing word that begins its line stands under the line that opened.
end 1 <
elseif 1 <
else 1 <
until 1 <
} 1 <

GENERAL:
AI 2

REGIONS:
STRING " " ESCAPE \
STRING ' ' ESCAPE \
STRING [[ ]] LINES
STRING [=[ ]=] LINES
STRING [==[ ]==] LINES
BLOCK --[[ ]]
BLOCK --[=[ ]=]
BLOCK --[==[ ]==]
LINE --
SWITCH --pralo
