-- v14 report indexes: the sales orders list and the dashboard's newest orders go by the instant an
-- order was received, which its stored text alone does not order (a time may carry fractions of a
-- second or not). Kept in that order, with the columns the default filters test, a page is read
-- from the index in order instead of working out and sorting the instant of every order.
CREATE INDEX idx_orders_received_instant ON orders(CAST(strftime('%s', received_at) AS INTEGER), id, status, trashed_at, received_at);
