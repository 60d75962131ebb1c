-- v16 sales list indexes: the sales summary, the sales orders list and the money movements list
-- read a year or ten of orders and payments at once. Read through the table, each row costs a seek
-- into a table that grows with every order; kept in these indexes, with the columns the reports'
-- default filters test and add up, a count or a page walks one index in the report's own order.

-- The orders a default sales filter keeps (not in the trash, not cancelled) by the instant they were
-- received, with the stored time the day bounds test: the orders list's count and page, and the
-- summary's orders.
CREATE INDEX idx_orders_live_received ON orders(CAST(strftime('%s', received_at) AS INTEGER), id, received_at) WHERE trashed_at IS NULL AND status <> 'cancelled';
-- Whether a payment's order is in the trash, answered by the index alone.
CREATE INDEX idx_orders_id_trashed ON orders(id, trashed_at);
-- Payments by the instant they were taken, then by id (the movements list's order), with what the
-- filters test and the summary adds up.
CREATE INDEX idx_payments_recorded_instant ON payments(CAST(strftime('%s', recorded_at) AS INTEGER), id, recorded_at, recorded_by, method, kind, amount, order_id);
-- The same for the few voided payments, by the instant they were voided.
CREATE INDEX idx_payments_voided_instant ON payments(CAST(strftime('%s', voided_at) AS INTEGER), id, voided_at, recorded_by, method, kind, amount, order_id) WHERE voided_at IS NOT NULL;
