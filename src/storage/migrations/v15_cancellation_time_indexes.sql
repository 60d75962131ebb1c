-- v15 cancellation time indexes: the sales figures of a period count the orders cancelled in it,
-- each timed by its newest cancellation audit row, else by its last update. Kept by the instant of
-- those two times, and only for cancellations, a period finds the few orders it may count instead
-- of working out the time of every cancelled order the shop ever had.
CREATE INDEX idx_counter_audit_order_cancelled ON counter_audit(
    CAST(strftime('%s', created_at) AS INTEGER), entity_id)
    WHERE action = 'order_cancelled' AND entity_type = 'order';
CREATE INDEX idx_orders_cancelled_updated ON orders(
    CAST(strftime('%s', updated_at) AS INTEGER), id) WHERE status = 'cancelled';
