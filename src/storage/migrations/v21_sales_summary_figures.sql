-- v21 sales summary figures: a year of the sales summary reads about 73,000 orders, 220,000 lines
-- and 100,000 payments. Counting each order's pieces, and finding each order's lines by its
-- random id, cost a seek per order into tables that grow with every order. The piece count is kept
-- on the order, and each line keeps a copy of its order's received time, both by triggers so that
-- every write of pieces, lines or orders keeps them right; the indexes below hold what the summary
-- reads, in the order of the received time, so a period is one walk of each index.

ALTER TABLE orders ADD COLUMN piece_count INTEGER NOT NULL DEFAULT 0;
UPDATE orders SET piece_count = c.n
    FROM (SELECT order_id, COUNT(*) AS n FROM order_pieces GROUP BY order_id) c
    WHERE c.order_id = orders.id;

CREATE TRIGGER order_piece_count_insert AFTER INSERT ON order_pieces BEGIN
    UPDATE orders SET piece_count = piece_count + 1 WHERE id = new.order_id;
END;
CREATE TRIGGER order_piece_count_delete AFTER DELETE ON order_pieces BEGIN
    UPDATE orders SET piece_count = piece_count - 1 WHERE id = old.order_id;
END;
CREATE TRIGGER order_piece_count_move AFTER UPDATE OF order_id ON order_pieces
WHEN old.order_id IS NOT new.order_id
BEGIN
    UPDATE orders SET piece_count = piece_count - 1 WHERE id = old.order_id;
    UPDATE orders SET piece_count = piece_count + 1 WHERE id = new.order_id;
END;

ALTER TABLE order_items ADD COLUMN order_received_at TEXT;
UPDATE order_items SET order_received_at = o.received_at
    FROM orders o WHERE o.id = order_items.order_id;

CREATE TRIGGER order_item_received_insert AFTER INSERT ON order_items BEGIN
    UPDATE order_items SET order_received_at = (SELECT received_at FROM orders WHERE id = new.order_id)
        WHERE rowid = new.rowid;
END;
CREATE TRIGGER order_item_received_update AFTER UPDATE OF order_id, order_received_at ON order_items
WHEN new.order_received_at IS NOT (SELECT received_at FROM orders WHERE id = new.order_id)
BEGIN
    UPDATE order_items SET order_received_at = (SELECT received_at FROM orders WHERE id = new.order_id)
        WHERE rowid = new.rowid;
END;
CREATE TRIGGER order_received_copy AFTER UPDATE OF id, received_at ON orders
WHEN old.id IS NOT new.id OR old.received_at IS NOT new.received_at
BEGIN
    UPDATE order_items SET order_received_at = new.received_at WHERE order_id = new.id;
END;

-- The orders not in the trash by the instant they were received, with everything the summary and
-- the sales series add up or a filter other than the search tests.
CREATE INDEX idx_orders_live_sales ON orders(CAST(strftime('%s', received_at) AS INTEGER), received_at, status, created_by, subtotal, discount_amount, total_amount, piece_count, id, trashed_at) WHERE trashed_at IS NULL;
-- Lines by their order's received time and order, with what the summary adds up by service.
CREATE INDEX idx_order_items_sales ON order_items(order_received_at, order_id, service_name, service_type, quantity, line_total_minor, line_total);
