-- v20 order search rows: a text that thousands of orders hold (a common first name) found its
-- orders at once through the trigram index, then looked each one up by its text identifier among
-- years of order rows before it could rank them; on five years of orders the deepest page of such
-- a text took a fifth of a second, nearly all of it in those lookups. Each order's key in the
-- text index now leads to a row of its own that holds everything the queue ranks and filters an
-- order by, read in the order the index names them. Triggers keep each row equal to its order.

CREATE TABLE order_search_rows (
    key INTEGER PRIMARY KEY,
    id TEXT NOT NULL UNIQUE,
    order_number TEXT NOT NULL,
    customer_name TEXT NOT NULL,
    customer_phone TEXT NOT NULL,
    status TEXT NOT NULL,
    received_at TEXT NOT NULL,
    expected_ready_at TEXT,
    created_at TEXT NOT NULL,
    total_amount REAL NOT NULL,
    trashed_at TEXT
);

-- The keys the text index already holds stay each order's key.
INSERT INTO order_search_rows (key, id, order_number, customer_name, customer_phone, status,
        received_at, expected_ready_at, created_at, total_amount, trashed_at)
    SELECT k.key, o.id, o.order_number, o.customer_name, o.customer_phone, o.status,
        o.received_at, o.expected_ready_at, o.created_at, o.total_amount, o.trashed_at
    FROM order_search_keys k JOIN orders o ON o.id = k.order_id;

DROP TRIGGER order_search_text_insert;
DROP TRIGGER order_search_text_update;
DROP TRIGGER order_search_text_delete;
DROP TABLE order_search_keys;

CREATE TRIGGER order_search_text_insert AFTER INSERT ON orders BEGIN
    INSERT INTO order_search_rows (id, order_number, customer_name, customer_phone, status,
            received_at, expected_ready_at, created_at, total_amount, trashed_at)
        VALUES (new.id, new.order_number, new.customer_name, new.customer_phone, new.status,
            new.received_at, new.expected_ready_at, new.created_at, new.total_amount,
            new.trashed_at)
        ON CONFLICT (id) DO UPDATE SET order_number = excluded.order_number,
            customer_name = excluded.customer_name, customer_phone = excluded.customer_phone,
            status = excluded.status, received_at = excluded.received_at,
            expected_ready_at = excluded.expected_ready_at, created_at = excluded.created_at,
            total_amount = excluded.total_amount, trashed_at = excluded.trashed_at;
    INSERT OR REPLACE INTO order_search_text (rowid, order_number, customer_phone, customer_name)
        VALUES ((SELECT key FROM order_search_rows WHERE id = new.id),
                new.order_number, new.customer_phone, new.customer_name);
END;

CREATE TRIGGER order_search_text_update
AFTER UPDATE OF id, order_number, customer_name, customer_phone, status, received_at,
    expected_ready_at, created_at, total_amount, trashed_at ON orders
WHEN old.id IS NOT new.id OR old.order_number IS NOT new.order_number
    OR old.customer_name IS NOT new.customer_name OR old.customer_phone IS NOT new.customer_phone
    OR old.status IS NOT new.status OR old.received_at IS NOT new.received_at
    OR old.expected_ready_at IS NOT new.expected_ready_at OR old.created_at IS NOT new.created_at
    OR old.total_amount IS NOT new.total_amount OR old.trashed_at IS NOT new.trashed_at
BEGIN
    UPDATE order_search_rows SET id = new.id, order_number = new.order_number,
        customer_name = new.customer_name, customer_phone = new.customer_phone,
        status = new.status, received_at = new.received_at,
        expected_ready_at = new.expected_ready_at, created_at = new.created_at,
        total_amount = new.total_amount, trashed_at = new.trashed_at
        WHERE id = old.id;
    -- The searched texts are rewritten only when one of them changed: a new status or a new total
    -- leaves the text index as it is.
    UPDATE order_search_text SET order_number = new.order_number,
        customer_phone = new.customer_phone, customer_name = new.customer_name
        WHERE rowid = (SELECT key FROM order_search_rows WHERE id = new.id)
            AND (old.order_number IS NOT new.order_number
                OR old.customer_phone IS NOT new.customer_phone
                OR old.customer_name IS NOT new.customer_name);
END;

CREATE TRIGGER order_search_text_delete AFTER DELETE ON orders BEGIN
    DELETE FROM order_search_text
        WHERE rowid = (SELECT key FROM order_search_rows WHERE id = old.id);
    DELETE FROM order_search_rows WHERE id = old.id;
END;
