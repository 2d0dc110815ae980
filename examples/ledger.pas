{ ledger.pas: a small double-entry ledger that posts a journal and prints
  the balances. Its layout is deliberately untidy; pralofmt puts it right. }
program Ledger;

{$mode objfpc}{$H+}

uses
SysUtils;

const
MaxAccounts = 4;
Banner = '{ ledger } (* of accounts *) // begin';

type
TAccount = record
Name: string;
Balance: Integer;
end;

TEntry = record
Debit, Credit: Integer;   { account numbers, 1 to MaxAccounts }
Amount: Integer;
Memo: string;
end;

var
Accounts: array[1..MaxAccounts] of TAccount;
Journal: array[1..5] of TEntry;
Posted: Integer;

procedure Open(Index: Integer; const Name: string);
begin
Accounts[Index].Name := Name;
Accounts[Index].Balance := 0;
end;

procedure Enter(Index, Debit, Credit, Amount: Integer; const Memo: string);
begin
Journal[Index].Debit := Debit;
     Journal[Index].Credit := Credit;
   Journal[Index].Amount := Amount;
Journal[Index].Memo := Memo;
end;

{ Posts one entry; an entry that names no account is refused. }
function Post(const Entry: TEntry): Boolean;
begin
Result := False;
if (Entry.Debit < 1) or (Entry.Credit < 1) then exit;
try
if Entry.Amount <= 0 then raise Exception.Create('amount must be positive: it''s '
+ IntToStr(Entry.Amount));
Dec(Accounts[Entry.Debit].Balance, Entry.Amount);
Inc(Accounts[Entry.Credit].Balance, Entry.Amount);
Result := True;
except
on E: Exception do begin
WriteLn('refused: ', E.Message);
end;
end;
end;

function Kind(Balance: Integer): string;
begin
case Balance of
0: Kind := 'closed';
1..99: Kind := 'small { below 100 }';
else Kind := 'large';
end;
end;

procedure Report;
var
I: Integer;
begin
WriteLn(Banner);
for I := 1 to MaxAccounts do
begin
   WriteLn(Accounts[I].Name:10, Accounts[I].Balance:8, ' ', Kind(Abs(Accounts[I].Balance)));
end;
WriteLn('// end of report; (* done *) { begin again } ''quoted''');
end;

var
I: Integer;
begin
Open(1, 'cash');
Open(2, 'bank');
Open(3, 'rent');  // the end of the month: begin paying
Open(4, 'sales');
Enter(1, 1, 4, 120, 'sale { paid in cash }');
Enter(2, 2, 1, 100, 'deposit (* to the bank');
Enter(3, 3, 2, 80, 'rent, end of May');
Enter(4, 0, 1, 10, 'no such account }');
Enter(5, 1, 2, -5, '''begin''');
Posted := 0;
I := 1;
repeat
if Post(Journal[I]) then begin
Inc(Posted);
end else begin
WriteLn('not posted: ', Journal[I].Memo);
end;
I := I + 1;
until I > 5;
WriteLn(Posted, ' of 5 entries posted'); { end of posting }
Report;
end.
