{ Lines flattened to the margin, for the Pascal template to indent again:
* declarations under their section words, single statements after then,
do and else, wrapped calls and a comment whose lines begin with a star. }
program Reindent;

{$mode objfpc}{$H+}

const
Limit = 10;
Names: array[0..2] of string = ('zero', 'one (',
'two [');

type
TPair = record
Left, Right: Integer;
end;

var
Pair: TPair;
I, Total: Integer;

function Weight(const Text: string;
Scale: Integer): Integer;
var
K: Integer;
begin
Result := 0;
for K := 1 to Length(Text) do
if Text[K] = '(' then
if Scale > 1 then
Inc(Result, Scale)
else
Dec(Result);
(* A comment whose lines
* begin with a star: begin opens nothing here.
*)
if Result > Limit then
Result := Limit;
end;

begin
Total := 0;
for I := 0 to 2 do
begin
Pair.Left := Weight(Names[I],
I + 1);
Pair.Right := I;
Total := Total + Pair.Left +
Pair.Right;
end;
while Total > 100 do
Total := Total div 2;
WriteLn('total ', Total);
end.
