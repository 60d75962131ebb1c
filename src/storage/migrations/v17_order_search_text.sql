-- v17 order search text: a search of the order queue for part of a bill number, a phone or a name
-- tested every order the shop ever took; after years of orders that walk is longer than the
-- counter can wait. The searched texts are kept in a trigram index, so that a text of three
-- characters or more finds its few orders at once; the queue still tests each of them with its
-- own rules.

-- Each order's lasting number in the text index. The index points at this number and never at the
-- order row's own, which a copy of the file made by VACUUM may number anew.
CREATE TABLE order_search_keys (
    key INTEGER PRIMARY KEY,
    order_id TEXT NOT NULL UNIQUE
);

CREATE VIRTUAL TABLE order_search_text USING fts5(
    order_number, customer_phone, customer_name, tokenize = 'trigram');

INSERT INTO order_search_keys (order_id) SELECT id FROM orders ORDER BY rowid;
INSERT INTO order_search_text (rowid, order_number, customer_phone, customer_name)
    SELECT k.key, o.order_number, o.customer_phone, o.customer_name
    FROM order_search_keys k JOIN orders o ON o.id = k.order_id;

CREATE TRIGGER order_search_text_insert AFTER INSERT ON orders BEGIN
    INSERT OR IGNORE INTO order_search_keys (order_id) VALUES (new.id);
    INSERT OR REPLACE INTO order_search_text (rowid, order_number, customer_phone, customer_name)
        VALUES ((SELECT key FROM order_search_keys WHERE order_id = new.id),
                new.order_number, new.customer_phone, new.customer_name);
END;

CREATE TRIGGER order_search_text_update
AFTER UPDATE OF id, order_number, customer_phone, customer_name ON orders
WHEN old.id IS NOT new.id OR old.order_number IS NOT new.order_number
    OR old.customer_phone IS NOT new.customer_phone OR old.customer_name IS NOT new.customer_name
BEGIN
    UPDATE order_search_keys SET order_id = new.id WHERE order_id = old.id;
    UPDATE order_search_text SET order_number = new.order_number,
        customer_phone = new.customer_phone, customer_name = new.customer_name
        WHERE rowid = (SELECT key FROM order_search_keys WHERE order_id = new.id);
END;

CREATE TRIGGER order_search_text_delete AFTER DELETE ON orders BEGIN
    DELETE FROM order_search_text
        WHERE rowid = (SELECT key FROM order_search_keys WHERE order_id = old.id);
    DELETE FROM order_search_keys WHERE order_id = old.id;
END;

-- The live payments of one order summed from the index alone: the queue's balances and its counts
-- read them for every open order, and the payment rows lie all over a large file.
CREATE INDEX idx_payments_order_amounts ON payments(order_id, voided_at, amount);
