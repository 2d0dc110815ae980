-- lexical.sql: strings, names and comments that hold SQL's own tokens.
/* A block comment (with an open parenthesis
   and BEGIN) spans two lines. */
CREATE TABLE note (
id INTEGER PRIMARY KEY, -- the key (
body TEXT NOT NULL,
"odd ( name" TEXT DEFAULT 'it''s )'
);
INSERT INTO note (id, body) VALUES (1, 'first line (
   kept as written
 END');
        INSERT INTO note (id, body) VALUES (2, '-- no comment /* here */'); -- a comment
CREATE TRIGGER note_check BEFORE INSERT ON note
BEGIN
SELECT CASE WHEN NEW.body = '' THEN RAISE(ABORT, 'empty (') END;
END;
SELECT id, length(body), "odd ( name" FROM note ORDER BY id;
