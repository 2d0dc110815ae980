MODULE Tally;
(* Counts the words of a fixed text by their first letter and prints a
   small table. The layout is deliberately untidy; pralofmt puts it right. *)

FROM InOut IMPORT WriteString, WriteInt, WriteLn, Write;

CONST
Letters = 26;
Text = "the quick (* brown *) fox: it's END of story";
Quote = 'say "BEGIN" twice';

TYPE
Counts = ARRAY [0 .. Letters - 1] OF CARDINAL;
Summary = RECORD
words, longest: CARDINAL;
   first: CHAR
END;

VAR
counts: Counts;
sum: Summary;

PROCEDURE IsLetter(c: CHAR): BOOLEAN;
BEGIN
RETURN (c >= "a") AND (c <= "z")
END IsLetter;

(* Adds one word of the given length that begins with c. *)
PROCEDURE Count(c: CHAR; length: CARDINAL);
BEGIN
IF IsLetter(c) THEN
INC(counts[ORD(c) - ORD("a")]);
INC(sum.words);
       IF length > sum.longest THEN sum.longest := length END
ELSIF c = "(" THEN
WriteString("(* skipped a bracket")
ELSE
WriteString('not a word: "'); Write(c); WriteString('"')
END;
WriteLn
END Count;

PROCEDURE Scan(s: ARRAY OF CHAR);
VAR
i, start: CARDINAL;
BEGIN
i := 0;
LOOP
WHILE (i <= HIGH(s)) AND (s[i] = " ") DO INC(i) END;
IF (i > HIGH(s)) OR (s[i] = 0C) THEN EXIT END;
start := i;
REPEAT
INC(i)
UNTIL (i > HIGH(s)) OR (s[i] = " ") OR (s[i] = 0C);
Count(s[start], i - start)
END
END Scan;

PROCEDURE Show(c: CHAR);
BEGIN
CASE c OF
"a" .. "m": WriteString("first half ")
| "n" .. "z": WriteString("second half ")
ELSE
WriteString("other | END ")
END;
WriteInt(counts[ORD(c) - ORD("a")], 3); WriteLn
END Show;

VAR
c: CHAR;
BEGIN
sum.words := 0; sum.longest := 0;
FOR c := "a" TO "z" DO counts[ORD(c) - ORD("a")] := 0 END;
Scan(Text); Scan(Quote);
FOR c := "a" TO "z" DO
IF counts[ORD(c) - ORD("a")] > 0 THEN
Write(c); Write(" "); Show(c)
END
END;
WriteInt(sum.words, 4); WriteString(" words, longest "); WriteInt(sum.longest, 2); WriteLn
END Tally.
