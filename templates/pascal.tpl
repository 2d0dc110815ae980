# Pascal: Turbo Pascal, Free Pascal and Delphi style units and programs.
#
# This template re-indents, by the begin ... end blocks and their kin.
# The REGIONS section names Pascal's strings, with a doubled quote inside
# them, and its three comments: no keyword inside them counts, and the
# lines inside a comment that spans lines move with its first line.
# It never splits or joins a line: Free Pascal compiles line numbers into
# the program (assertions, {$I %LINE%}), so that would change the object
# code. Declarations under var, const and type stand one step in from
# their keyword. A line that ends with none of the statement ends under
# GENERAL goes on on the next line, one step in: so the single statement
# after "then", "do" or "else", and a wrapped statement; an "else" that
# begins its line stands at the level of its "if". Inside an unclosed ( or
# [ a line stands one column right of it (--brackets step: one step in).
# Lines inside a comment that begin with "*" stand one column right of the
# comment's open token.
#
# Switch comments: a line holding {pralo-} keeps the lines after it as they
# are, up to a line holding {pralo+}.

DELIMITERS:
# ":=" before ":"; "." so that "end." is found as "end".
:= : ; , . ( ) [ ]

COMMENTS:
# The header block is a Pascal comment.
{ }

BLOCKS:
# Every block token moves the lines after it; a closing token that begins
# its line moves its own line too, through the < code under KEYWORDS.
begin 2 end 2
repeat 2 until 2
case 2 end 2
record 2 end 2
try 2 end 2

KEYWORDS:
# Block tokens act only when they are keywords too. Pascal ignores case,
# the engine does not: the usual spellings are listed.
begin
Begin
BEGIN
end 1 <
End 1 <
END 1 <
repeat
Repeat
REPEAT
until 1 <
Until 1 <
UNTIL 1 <
case
Case
CASE
record
Record
RECORD
try
Try
TRY
# The handler parts of a try block stand at the level of its try.
except 1 <
Except 1 <
EXCEPT 1 <
finally 1 <
Finally 1 <
FINALLY 1 <
# Sections and routines begin at the left margin: this also mends the
# indentation after a stray block token in a comment that spans lines.
program 1 RS
Program 1 RS
PROGRAM 1 RS
unit 1 RS
Unit 1 RS
UNIT 1 RS
interface 1 RS
Interface 1 RS
INTERFACE 1 RS
implementation 1 RS
Implementation 1 RS
IMPLEMENTATION 1 RS
uses 1 RS
Uses 1 RS
USES 1 RS
procedure 1 RS
Procedure 1 RS
PROCEDURE 1 RS
function 1 RS
Function 1 RS
FUNCTION 1 RS

GENERAL:
# Two columns for each level, as most Pascal code has it.
AI 2
ST ; begin end repeat of try except finally record var const type
SB then do else
IF if
SE var const type label resourcestring threadvar
BR ( ) [ ] align

REGIONS:
STRING ' ' DOUBLED
BLOCK { } MIDDLE *
BLOCK (* *) MIDDLE *
LINE //
SWITCH {pralo
