# C and the brace languages that share its layout: C++, Java, JavaScript.
#
# This template only re-indents. It never splits or joins a line, because
# the engine cannot tell a // comment, a preprocessor line or a string with
# an escaped quote from code: a break there would change the program.
# Indentation is safe: C does not care about the blanks at the start of a
# line, except inside a string continued with a backslash across lines;
# switch formatting off around such strings (see below).
#
# Switch comments: a line holding /*pralo- */ keeps the lines after it as
# they are, up to a line holding /*pralo+ */.

DELIMITERS:
# Braces must be tokens of their own, also when written as "){" or "}else".
{ }
# The quotes must be tokens so that braces inside strings and character
# literals ('{', "}") are skipped.
" '
# The colon is no delimiter: "default:" and "public:" stay whole words, so
# that they differ from a Java "default void f()" or "public void f()".
( ) ; ,

COMMENTS:
# Only this pair, never the real /* */: the engine finds a comment open
# token anywhere, also inside a string or a // comment ("src/*.c"), and
# closes a comment it thinks is left open by adding */ to the line.
# /*pralo occurs in no program, so no line gets such an addition. The pair
# also frames the header block, which is then a valid C comment.
/*pralo */

BLOCKS:
# Both braces move the lines after them. The closing brace moves its own
# line through the < code under KEYWORDS instead of index 1, so that a
# one-line "int a[] = { 1, 2 };" at the outer level leaves no indentation
# behind: a close with index 1 would be clamped at 0, its open would not.
{ 2 } 2

KEYWORDS:
# Block tokens act only when they are keywords too.
{
# A brace that begins its line stands one step out, under its opening line.
} 1 <
# Labels of a switch stand at the level of the switch.
case 1 <
default: 1 <
# Access labels of a C++ class stand at the level of the class.
public: 1 <
private: 1 <
protected: 1 <

GENERAL:
# Four columns for each level.
AI 4
