-- journal.sql: accounts, a journal of postings and the balances they give.
-- The layout is deliberately untidy; pralofmt puts it right.
---------------------------------------------------------------------------

CREATE TABLE account (
id INTEGER PRIMARY KEY,
name TEXT NOT NULL UNIQUE,   -- shown in reports (as typed)
kind TEXT NOT NULL CHECK (kind IN ('asset', 'income', 'expense'))
);

CREATE TABLE posting (
id INTEGER PRIMARY KEY,
account_id INTEGER NOT NULL REFERENCES account (id),
amount INTEGER NOT NULL,
memo TEXT DEFAULT ''
);

CREATE TABLE balance (
account_id INTEGER PRIMARY KEY REFERENCES account (id),
total INTEGER NOT NULL DEFAULT 0
);

-- Every posting moves the balance of its account at once.
CREATE TRIGGER posting_moves_balance AFTER INSERT ON posting
BEGIN
INSERT OR IGNORE INTO balance (account_id, total) VALUES (NEW.account_id, 0);
   UPDATE balance
SET total = total + NEW.amount
WHERE account_id = NEW.account_id;
END;

INSERT INTO account (id, name, kind) VALUES
(1, 'cash', 'asset'),
(2, 'sales (north)', 'income'),
(3, 'rent', 'expense');

INSERT INTO posting (account_id, amount, memo) VALUES
(1, 120, 'sale ( paid in cash'),
(2, -120, 'it''s END of the day -- not a comment'),
(3, 80, '/* not a comment either */ BEGIN'),
(1, -80, 'rent for May)');

CREATE VIEW report AS
SELECT a.name,
b.total,
CASE
WHEN b.total > 0 THEN 'debit'
WHEN b.total < 0 THEN 'credit'
ELSE 'closed'
END AS side
FROM account AS a
JOIN balance AS b ON b.account_id = a.id
WHERE a.id IN (
SELECT account_id
FROM posting
WHERE memo <> 'ignore (me'
)
ORDER BY a.name;

SELECT name, total, side FROM report;
SELECT "memo", length(memo) FROM posting WHERE memo LIKE '%(%' ORDER BY id;
