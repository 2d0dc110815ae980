# C and the brace languages that share its layout: C++, Java, JavaScript.
#
# The REGIONS section tells the engine what is not code: strings and
# character literals, // and /* */ comments, and preprocessor lines, which
# are copied as written together with their backslash continuations. No
# brace inside them counts. A line inside a /* */ comment that begins with
# "*" stands one column right of the comment's "/", and other lines of text
# stand at least under the text of the comment's first line.
#
# A line that ends with none of ; { } , : goes on on the next line, one
# step in: so the body of an if, for or while without braces, however deep
# they nest, and a wrapped statement. Inside an unclosed ( or [ a line
# stands one column right of it (--brackets step: one step in). Case
# labels stand at the level of their switch (--case-labels in: one step
# in). The indent step is 4, or the one of --indent-size and indent_size in
# .editorconfig; "auto" there takes the step the file itself uses most.
#
# This template re-indents and never splits or joins a line: the line
# numbers of a C file are part of its program (__LINE__, assert), and a
# split or a join would change the object code. Nor does it set a comment
# column, which would push every whole-line comment to the right.
#
# Switch comments: a line holding /*pralo- */ keeps the lines after it as
# they are, up to a line holding /*pralo+ */.

DELIMITERS:
# Braces must be tokens of their own, also when written as "){" or "}else".
{ }
# The colon is no delimiter: "default:" and "public:" stay whole words, so
# that they differ from a Java "default void f()" or "public void f()".
( ) ; ,

COMMENTS:
# The header block is a C comment.
/* */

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
# The tokens that end a statement or open or close a block.
ST ; { } , :
# A line that ends with one of these opens a body of one statement; an
# else that begins its line stands at the level of the if it belongs to.
SB ) else do
IF if
BR ( ) [ ] align
CL out case default:

REGIONS:
# A backslash escapes the next character, also the line end of a string
# continued on the next line.
STRING " " ESCAPE \
STRING ' ' ESCAPE \
LINE //
BLOCK /* */ MIDDLE *
VERBATIM #
SWITCH /*pralo
