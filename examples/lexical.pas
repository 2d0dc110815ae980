{ lexical.pas: strings and comments that hold Pascal's own tokens.
  begin and end in a comment are no block. }
program lexical;

{$mode objfpc}

const
  Opening = '{';
  Star = '(*';
  Quoted = 'it''s { not } a comment';
  Empty = '';

(* don't let begin in a comment open a block *)
function Depth(const Text: string): Integer;
var
  I: Integer;
begin
Result := 0;
for I := 1 to Length(Text) do
begin
if Text[I] = '{' then Inc(Result) // begin
else if Text[I] = '}' then begin { two
                                 lines }
Dec(Result);
end;
end;
end;

begin
     WriteLn(Opening, Star, Quoted, Empty);
  (*
   * A comment whose lines move with its first line: end
   *)
        WriteLn(Depth('{{ begin }'));
{pralo-}
      WriteLn('kept  as  it  is');
{pralo+}
      WriteLn('done');
end.
