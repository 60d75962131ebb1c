-- v4 advance payments, daily bills and tags.
CREATE TABLE order_day_sequences (
    day TEXT PRIMARY KEY NOT NULL,
    next_number INTEGER NOT NULL DEFAULT 1
);

ALTER TABLE payments ADD COLUMN kind TEXT NOT NULL DEFAULT 'settlement'
CHECK (kind IN ('advance','settlement'));

-- A payment recorded at the very instant its order was received was taken as an advance.
UPDATE payments SET kind = 'advance'
WHERE EXISTS (
    SELECT 1 FROM orders
    WHERE orders.id = payments.order_id AND orders.received_at = payments.recorded_at
);

ALTER TABLE order_pieces ADD COLUMN tagged INTEGER NOT NULL DEFAULT 1
CHECK (tagged IN (0,1));
