-- v22 order search ranks: the deepest page of a text that thousands of orders hold (a common
-- first name) ranked every one of them by its search row, a lookup into a table as wide as the
-- orders' searched texts and times; on five years of orders those rows are far more than a
-- connection keeps in memory, so each such page read most of them from the file again. Each order
-- not in the trash now has a narrow row under its search key holding its receiving time in
-- seconds and whether its searched texts are plain ASCII (for those, a trigram match of an ASCII
-- text is also a LIKE match, and the texts need not be read). The rows of every order a text
-- finds fit in a few megabytes; the page reads its search rows only for the orders it shows.
-- The search triggers are written anew with these rows kept in the same bodies, so that each
-- change finds the search key already made.

CREATE TABLE order_search_ranks (
    key INTEGER PRIMARY KEY,
    received_epoch INTEGER,
    plain_texts INTEGER NOT NULL
);

INSERT INTO order_search_ranks (key, received_epoch, plain_texts)
    SELECT key, CAST(strftime('%s', received_at) AS INTEGER),
        length(order_number) = length(CAST(order_number AS BLOB))
            AND length(customer_phone) = length(CAST(customer_phone AS BLOB))
            AND length(customer_name) = length(CAST(customer_name AS BLOB))
    FROM order_search_rows WHERE trashed_at IS NULL;

DROP TRIGGER order_search_text_insert;
DROP TRIGGER order_search_text_update;
DROP TRIGGER order_search_text_delete;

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
    DELETE FROM order_search_ranks WHERE key = (SELECT key FROM order_search_rows WHERE id = new.id);
    INSERT INTO order_search_ranks (key, received_epoch, plain_texts)
        SELECT key, CAST(strftime('%s', new.received_at) AS INTEGER),
            length(new.order_number) = length(CAST(new.order_number AS BLOB))
                AND length(new.customer_phone) = length(CAST(new.customer_phone AS BLOB))
                AND length(new.customer_name) = length(CAST(new.customer_name AS BLOB))
        FROM order_search_rows WHERE id = new.id AND new.trashed_at IS NULL;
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
    -- Likewise the rank row, which a status, a promise or a total leaves as it is.
    DELETE FROM order_search_ranks
        WHERE key = (SELECT key FROM order_search_rows WHERE id = new.id)
            AND (old.received_at IS NOT new.received_at OR old.trashed_at IS NOT new.trashed_at
                OR old.order_number IS NOT new.order_number
                OR old.customer_phone IS NOT new.customer_phone
                OR old.customer_name IS NOT new.customer_name);
    INSERT INTO order_search_ranks (key, received_epoch, plain_texts)
        SELECT key, CAST(strftime('%s', new.received_at) AS INTEGER),
            length(new.order_number) = length(CAST(new.order_number AS BLOB))
                AND length(new.customer_phone) = length(CAST(new.customer_phone AS BLOB))
                AND length(new.customer_name) = length(CAST(new.customer_name AS BLOB))
        FROM order_search_rows WHERE id = new.id AND new.trashed_at IS NULL
            AND (old.received_at IS NOT new.received_at OR old.trashed_at IS NOT new.trashed_at
                OR old.order_number IS NOT new.order_number
                OR old.customer_phone IS NOT new.customer_phone
                OR old.customer_name IS NOT new.customer_name);
END;

CREATE TRIGGER order_search_text_delete AFTER DELETE ON orders BEGIN
    DELETE FROM order_search_text
        WHERE rowid = (SELECT key FROM order_search_rows WHERE id = old.id);
    DELETE FROM order_search_ranks
        WHERE key = (SELECT key FROM order_search_rows WHERE id = old.id);
    DELETE FROM order_search_rows WHERE id = old.id;
END;
