-- v24 order search collected: a text searched among the collected orders (the counter's
-- Collected tab) found its matches through the text index and then read each one's search row to
-- keep the collected ones; a common first name on five years of orders is some 16,000 such rows,
-- about a tenth of a second. Each rank row now also says whether its order is collected, so that
-- this filter ranks its matches from the rank rows alone, as every order and a day do, and reads
-- in full only the orders of the page. The search triggers are written anew to keep it.

ALTER TABLE order_search_ranks ADD COLUMN collected INTEGER NOT NULL DEFAULT 0;

UPDATE order_search_ranks SET collected = 1
    WHERE key IN (SELECT key FROM order_search_rows WHERE status = 'collected');

DROP TRIGGER order_search_text_insert;
DROP TRIGGER order_search_text_update;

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
    INSERT INTO order_search_ranks (key, received_epoch, plain_texts, collected)
        SELECT key, CAST(strftime('%s', new.received_at) AS INTEGER),
            length(new.order_number) = length(CAST(new.order_number AS BLOB))
                AND length(new.customer_phone) = length(CAST(new.customer_phone AS BLOB))
                AND length(new.customer_name) = length(CAST(new.customer_name AS BLOB)),
            new.status IS 'collected'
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
    -- Likewise the rank row, which a promise, a total or a status that neither begins nor ends
    -- its collection leaves as it is.
    DELETE FROM order_search_ranks
        WHERE key = (SELECT key FROM order_search_rows WHERE id = new.id)
            AND (old.received_at IS NOT new.received_at OR old.trashed_at IS NOT new.trashed_at
                OR old.order_number IS NOT new.order_number
                OR old.customer_phone IS NOT new.customer_phone
                OR old.customer_name IS NOT new.customer_name
                OR (old.status IS 'collected') IS NOT (new.status IS 'collected'));
    INSERT INTO order_search_ranks (key, received_epoch, plain_texts, collected)
        SELECT key, CAST(strftime('%s', new.received_at) AS INTEGER),
            length(new.order_number) = length(CAST(new.order_number AS BLOB))
                AND length(new.customer_phone) = length(CAST(new.customer_phone AS BLOB))
                AND length(new.customer_name) = length(CAST(new.customer_name AS BLOB)),
            new.status IS 'collected'
        FROM order_search_rows WHERE id = new.id AND new.trashed_at IS NULL
            AND (old.received_at IS NOT new.received_at OR old.trashed_at IS NOT new.trashed_at
                OR old.order_number IS NOT new.order_number
                OR old.customer_phone IS NOT new.customer_phone
                OR old.customer_name IS NOT new.customer_name
                OR (old.status IS 'collected') IS NOT (new.status IS 'collected'));
END;
