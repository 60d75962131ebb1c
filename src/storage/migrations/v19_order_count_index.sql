-- v19 order count index: the queue's counts need how many orders the shop holds. The engine counts
-- a table's rows by reading every page of its narrowest index, and the narrowest the orders had
-- held a customer's identifier for each order: after five years of orders that is more pages than
-- a connection keeps, and the count read most of them from the file on every refresh of the
-- counts. An index of one small flag per order holds the same number of entries on a fifth of the
-- pages.
CREATE INDEX idx_orders_count ON orders((trashed_at IS NULL));
