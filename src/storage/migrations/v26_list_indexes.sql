-- v25 list indexes: on years of orders several lists read a whole table to show a page or
-- nothing. The trash requests walked every order not in the trash to find the few marked ones; a
-- name searched in the customer directory tested four texts of every customer when nobody held
-- it; and each customer's order figures read every order taken without a customer. Each now has
-- an index of its own, and the customers' searched texts are kept in a trigram index as the
-- orders' are.

-- The trash requests waiting for the owner, oldest first.
CREATE INDEX idx_orders_trash_requests ON orders(trash_requested_at, id)
    WHERE trashed_at IS NULL AND trash_requested_at IS NOT NULL;

-- The customer directory's search walk in the list's order, holding every text it tests, so that
-- a short text reads this index and never the customer rows.
CREATE INDEX idx_customers_search ON customers(
    name COLLATE NOCASE, created_at, customer_code, phone, alternate_phone);

-- The orders of a customer that no customer row is linked to, found by their phone: each row of
-- the directory and each customer's detail count them, and without this index every such count
-- read every order taken without a customer.
CREATE INDEX idx_orders_unlinked_phone ON orders(customer_phone) WHERE customer_id IS NULL;

-- Each customer's lasting number in the text index. The index points at this number and never at
-- the customer row's own, which a copy of the file made by VACUUM may number anew.
CREATE TABLE customer_search_rows (
    key INTEGER PRIMARY KEY,
    id TEXT NOT NULL UNIQUE
);

CREATE VIRTUAL TABLE customer_search_text USING fts5(
    name, customer_code, phone, alternate_phone, tokenize = 'trigram');

INSERT INTO customer_search_rows (id) SELECT id FROM customers ORDER BY rowid;
INSERT INTO customer_search_text (rowid, name, customer_code, phone, alternate_phone)
    SELECT k.key, c.name, c.customer_code, c.phone, c.alternate_phone
    FROM customer_search_rows k JOIN customers c ON c.id = k.id;

CREATE TRIGGER customer_search_text_insert AFTER INSERT ON customers BEGIN
    INSERT OR IGNORE INTO customer_search_rows (id) VALUES (new.id);
    INSERT OR REPLACE INTO customer_search_text (rowid, name, customer_code, phone,
            alternate_phone)
        VALUES ((SELECT key FROM customer_search_rows WHERE id = new.id),
                new.name, new.customer_code, new.phone, new.alternate_phone);
END;

CREATE TRIGGER customer_search_text_update
AFTER UPDATE OF id, name, customer_code, phone, alternate_phone ON customers
WHEN old.id IS NOT new.id OR old.name IS NOT new.name
    OR old.customer_code IS NOT new.customer_code OR old.phone IS NOT new.phone
    OR old.alternate_phone IS NOT new.alternate_phone
BEGIN
    UPDATE customer_search_rows SET id = new.id WHERE id = old.id;
    UPDATE customer_search_text SET name = new.name, customer_code = new.customer_code,
        phone = new.phone, alternate_phone = new.alternate_phone
        WHERE rowid = (SELECT key FROM customer_search_rows WHERE id = new.id);
END;

CREATE TRIGGER customer_search_text_delete AFTER DELETE ON customers BEGIN
    DELETE FROM customer_search_text
        WHERE rowid = (SELECT key FROM customer_search_rows WHERE id = old.id);
    DELETE FROM customer_search_rows WHERE id = old.id;
END;
