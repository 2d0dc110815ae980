(* lexical.mod: nested comments and strings that hold reserved words.
   (* A nested comment: END here closes nothing. *)
   BEGIN and END are still inside the outer comment. *)
MODULE Lexical;
FROM InOut IMPORT WriteString, WriteLn;

CONST
  Open = "(*";
  Word = 'BEGIN " END';

PROCEDURE Show(n: INTEGER);
BEGIN
IF n > 0 THEN (* THEN (* nested *) two
                 lines END *)
WriteString(Open);
ELSIF n < 0 THEN
WriteString("don't END");
ELSE
WriteString(Word);
END;
WriteLn;
END Show;

BEGIN
      Show(1);
  Show(-1)
END Lexical.
