-- v27 open queue index: the Orders / Pickup page opens on the orders not yet collected, newest
-- first. They were found through the status index and sorted whole for every page, and a shop that
-- leaves thousands of orders uncollected over the years paid that sort each time the page opened.
-- The open orders now have an index in the queue's own order, holding the status its filter reads,
-- so that a page walks to its own rows and reads only their order rows.
CREATE INDEX idx_orders_open_queue ON orders(
    CAST(strftime('%s', received_at) AS INTEGER) DESC, created_at DESC, id, status)
    WHERE trashed_at IS NULL
      AND status IN ('received', 'washing', 'drying', 'ironing', 'quality_check', 'packing', 'ready');
