-- v25 open order facts: the dashboard, the queue counts and the balance-due list worked out each
-- open order's balance from its payments, and each ready order's waiting time from its newest
-- status change in the audit, order by order. A shop that leaves thousands of orders uncollected
-- for years paid that on every screen that opened. Each order not in the trash and neither
-- collected nor cancelled now keeps one narrow row of what those screens read of it, kept equal
-- by triggers to what its rows say, so that they count and walk these rows instead.

-- The dashboard's latest orders follow the received time as stored, then the id: an index in that
-- order lets it read eight orders instead of sorting every order of the file.
CREATE INDEX idx_orders_live_received_text ON orders(received_at, id) WHERE trashed_at IS NULL;

CREATE TABLE open_orders (
    id TEXT PRIMARY KEY NOT NULL,
    status TEXT NOT NULL,
    -- how many pieces the order has
    pieces INTEGER NOT NULL,
    -- the order's total less its payments that are not voided, in paise; NULL where an amount is
    -- so far from zero that the sum might leave the integers, and the reader works it out itself
    balance_minor INTEGER,
    created_at TEXT NOT NULL,
    expected_ready_at TEXT,
    -- the newest status change of the order in the audit, else its last update
    ready_since TEXT
) WITHOUT ROWID;

-- What each open order keeps, straight from its rows.
CREATE VIEW open_order_facts AS
SELECT o.id AS id, o.status AS status, (SELECT COUNT(*) FROM order_pieces op WHERE op.order_id = o.id) AS pieces,
       CASE WHEN CAST(ROUND(o.total_amount * 100) AS INTEGER) BETWEEN -1099511627776 AND 1099511627776
             AND NOT EXISTS (SELECT 1 FROM payments bp WHERE bp.order_id = o.id AND bp.voided_at IS NULL
                             AND CAST(ROUND(bp.amount * 100) AS INTEGER) NOT BETWEEN -1099511627776 AND 1099511627776)
            THEN CAST(ROUND(o.total_amount * 100) AS INTEGER) - COALESCE((SELECT SUM(CAST(ROUND(lp.amount * 100) AS INTEGER)) FROM payments lp WHERE lp.order_id = o.id AND lp.voided_at IS NULL), 0)
       END AS balance_minor,
       o.created_at AS created_at, o.expected_ready_at AS expected_ready_at,
       COALESCE((SELECT MAX(a.created_at) FROM counter_audit a WHERE a.entity_type = 'order' AND a.entity_id = o.id AND a.action = 'order_status_changed'), o.updated_at) AS ready_since
  FROM orders o
 WHERE o.trashed_at IS NULL
   AND o.status IN ('received', 'washing', 'drying', 'ironing', 'quality_check', 'packing', 'ready');

INSERT INTO open_orders (id, status, pieces, balance_minor, created_at, expected_ready_at, ready_since)
SELECT id, status, pieces, balance_minor, created_at, expected_ready_at, ready_since FROM open_order_facts;

-- The ready orders by how long they have waited, with whether they have pieces.
CREATE INDEX idx_open_orders_waiting ON open_orders(status, CAST(strftime('%s', ready_since) AS INTEGER), id, pieces);
-- The orders that owe money in the balance-due list's order.
CREATE INDEX idx_open_orders_balance ON open_orders(balance_minor DESC, created_at DESC, id) WHERE balance_minor > 0;
-- The few whose balance the reader works out itself.
CREATE INDEX idx_open_orders_unkept_balance ON open_orders(balance_minor) WHERE balance_minor IS NULL;

-- Each change rewrites the kept rows of the orders it touches from their rows: an order that is
-- no longer open loses its row. Pieces, payments and status changes count for their order,
-- whatever it is.
CREATE TRIGGER open_orders_order_insert AFTER INSERT ON orders BEGIN
    DELETE FROM open_orders WHERE id = new.id;
    INSERT INTO open_orders (id, status, pieces, balance_minor, created_at, expected_ready_at, ready_since)
    SELECT id, status, pieces, balance_minor, created_at, expected_ready_at, ready_since FROM open_order_facts WHERE id = new.id;
END;

CREATE TRIGGER open_orders_order_update
AFTER UPDATE OF id, status, trashed_at, total_amount, created_at, expected_ready_at, updated_at ON orders
WHEN old.id IS NOT new.id OR old.status IS NOT new.status OR old.trashed_at IS NOT new.trashed_at
    OR old.total_amount IS NOT new.total_amount
    OR old.created_at IS NOT new.created_at OR old.expected_ready_at IS NOT new.expected_ready_at
    OR old.updated_at IS NOT new.updated_at
BEGIN
    DELETE FROM open_orders WHERE id IN (old.id, new.id);
    INSERT INTO open_orders (id, status, pieces, balance_minor, created_at, expected_ready_at, ready_since)
    SELECT id, status, pieces, balance_minor, created_at, expected_ready_at, ready_since FROM open_order_facts WHERE id IN (old.id, new.id);
END;

CREATE TRIGGER open_orders_order_delete AFTER DELETE ON orders BEGIN
    DELETE FROM open_orders WHERE id = old.id;
END;

CREATE TRIGGER open_orders_piece_insert AFTER INSERT ON order_pieces BEGIN
    DELETE FROM open_orders WHERE id = new.order_id;
    INSERT INTO open_orders (id, status, pieces, balance_minor, created_at, expected_ready_at, ready_since)
    SELECT id, status, pieces, balance_minor, created_at, expected_ready_at, ready_since FROM open_order_facts WHERE id = new.order_id;
END;

CREATE TRIGGER open_orders_piece_move AFTER UPDATE OF order_id ON order_pieces
WHEN old.order_id IS NOT new.order_id
BEGIN
    DELETE FROM open_orders WHERE id IN (old.order_id, new.order_id);
    INSERT INTO open_orders (id, status, pieces, balance_minor, created_at, expected_ready_at, ready_since)
    SELECT id, status, pieces, balance_minor, created_at, expected_ready_at, ready_since FROM open_order_facts WHERE id IN (old.order_id, new.order_id);
END;

CREATE TRIGGER open_orders_piece_delete AFTER DELETE ON order_pieces BEGIN
    DELETE FROM open_orders WHERE id = old.order_id;
    INSERT INTO open_orders (id, status, pieces, balance_minor, created_at, expected_ready_at, ready_since)
    SELECT id, status, pieces, balance_minor, created_at, expected_ready_at, ready_since FROM open_order_facts WHERE id = old.order_id;
END;

CREATE TRIGGER open_orders_payment_insert AFTER INSERT ON payments BEGIN
    DELETE FROM open_orders WHERE id = new.order_id;
    INSERT INTO open_orders (id, status, pieces, balance_minor, created_at, expected_ready_at, ready_since)
    SELECT id, status, pieces, balance_minor, created_at, expected_ready_at, ready_since FROM open_order_facts WHERE id = new.order_id;
END;

CREATE TRIGGER open_orders_payment_update
AFTER UPDATE OF order_id, amount, voided_at ON payments
WHEN old.order_id IS NOT new.order_id OR old.amount IS NOT new.amount OR old.voided_at IS NOT new.voided_at
BEGIN
    DELETE FROM open_orders WHERE id IN (old.order_id, new.order_id);
    INSERT INTO open_orders (id, status, pieces, balance_minor, created_at, expected_ready_at, ready_since)
    SELECT id, status, pieces, balance_minor, created_at, expected_ready_at, ready_since FROM open_order_facts WHERE id IN (old.order_id, new.order_id);
END;

CREATE TRIGGER open_orders_payment_delete AFTER DELETE ON payments BEGIN
    DELETE FROM open_orders WHERE id = old.order_id;
    INSERT INTO open_orders (id, status, pieces, balance_minor, created_at, expected_ready_at, ready_since)
    SELECT id, status, pieces, balance_minor, created_at, expected_ready_at, ready_since FROM open_order_facts WHERE id = old.order_id;
END;

CREATE TRIGGER open_orders_status_change_insert AFTER INSERT ON counter_audit
WHEN new.action = 'order_status_changed' AND new.entity_type = 'order'
BEGIN
    DELETE FROM open_orders WHERE id = new.entity_id;
    INSERT INTO open_orders (id, status, pieces, balance_minor, created_at, expected_ready_at, ready_since)
    SELECT id, status, pieces, balance_minor, created_at, expected_ready_at, ready_since FROM open_order_facts WHERE id = new.entity_id;
END;

CREATE TRIGGER open_orders_status_change_update
AFTER UPDATE OF action, entity_type, entity_id, created_at ON counter_audit
WHEN (old.action = 'order_status_changed' AND old.entity_type = 'order')
    OR (new.action = 'order_status_changed' AND new.entity_type = 'order')
BEGIN
    DELETE FROM open_orders WHERE id IN (old.entity_id, new.entity_id);
    INSERT INTO open_orders (id, status, pieces, balance_minor, created_at, expected_ready_at, ready_since)
    SELECT id, status, pieces, balance_minor, created_at, expected_ready_at, ready_since FROM open_order_facts WHERE id IN (old.entity_id, new.entity_id);
END;

CREATE TRIGGER open_orders_status_change_delete AFTER DELETE ON counter_audit
WHEN old.action = 'order_status_changed' AND old.entity_type = 'order'
BEGIN
    DELETE FROM open_orders WHERE id = old.entity_id;
    INSERT INTO open_orders (id, status, pieces, balance_minor, created_at, expected_ready_at, ready_since)
    SELECT id, status, pieces, balance_minor, created_at, expected_ready_at, ready_since FROM open_order_facts WHERE id = old.entity_id;
END;
