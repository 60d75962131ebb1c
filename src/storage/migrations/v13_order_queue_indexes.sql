-- v13 order queue indexes: the counter's order queue pages through the orders not in the trash
-- newest first, by filter and by search text, and counts them, many times a minute, and the
-- customer list pages through the customers by name; after years of orders a walk of the table
-- for each page takes longer than the counter can wait.

-- The queue's own order (the receiving time in seconds, newest first, then the creation time and
-- the id) with what its filters and its search test, so that a page, a deep page, a shop day or
-- a search walks this index and reads only the order rows it keeps.
CREATE INDEX idx_orders_queue ON orders(
    CAST(strftime('%s', received_at) AS INTEGER) DESC, created_at DESC, id, status,
    order_number, customer_phone, customer_name) WHERE trashed_at IS NULL;
-- The open, ready or cancelled orders not in the trash, without reading the collected ones.
CREATE INDEX idx_orders_live_status ON orders(status) WHERE trashed_at IS NULL;
-- The few orders in the trash, so that the queue can count every other order without reading it.
CREATE INDEX idx_orders_trashed ON orders(trashed_at) WHERE trashed_at IS NOT NULL;
-- The customer list in its own order, so that a page of it reads only its own customers.
CREATE INDEX idx_customers_listed ON customers(name COLLATE NOCASE, created_at);
