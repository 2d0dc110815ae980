# POSIX sh and bash scripts.
#
# This template re-indents by if ... fi, case ... esac, do ... done and
# braces. The REGIONS section names the quotes, which may go on across
# lines, # comments, which begin only where a word may begin (not in $# or
# ${#x}), and heredocs: a line inside a quoted string or a heredoc body is
# kept exactly as it is, and no keyword inside them counts. No line is
# split or joined. A line that ends with \ | && or || goes on on the next
# line, one step in. The indent step is 4, or the one of --indent-size and
# indent_size in .editorconfig; "auto" there takes the step the file itself
# uses most.
#
# A keyword counts wherever it stands as a word of its own outside quotes
# and comments, so quote a "done" or "fi" that is an argument
# (echo "done").
#
# Switch comments: a line holding #pralo- keeps the lines after it as they
# are, up to a line holding #pralo+.

DELIMITERS:
# Keywords must be found also in "x;then", "(cd x; done)" and "}|".
; & | ( ) { }

COMMENTS:
# The header block is a no-op command with a quoted argument.
:' '

BLOCKS:
then 2 fi 2
# elif closes the block of the then before it; its own then opens the next.
then 2 elif 2
do 2 done 2
case 2 esac 2
{ 2 } 2

KEYWORDS:
then
do
case
{
# A closing word that begins its line stands under the line that opened.
fi 1 <
elif 1 <
else 1 <
done 1 <
esac 1 <
} 1 <

GENERAL:
AI 4
# A line that ends with one of these goes on on the next line, one step in.
CT \ | && ||

REGIONS:
STRING " " ESCAPE \ LINES
STRING ' ' LINES
STRING $' ' ESCAPE \ LINES
STRING ` ` ESCAPE \ LINES
LINE # WORD
HEREDOC <<
# A backslash outside quotes makes the next character plain: it\'s
ESCAPE \
SWITCH #pralo
