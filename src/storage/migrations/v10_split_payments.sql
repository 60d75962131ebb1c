-- v10 split payments: a Cash + UPI split keeps one request row naming both payments.
CREATE TABLE counter_split_payment_requests (
    request_id TEXT PRIMARY KEY NOT NULL,
    order_id TEXT NOT NULL REFERENCES orders(id) ON DELETE CASCADE,
    cash_payment_id TEXT NOT NULL UNIQUE REFERENCES payments(id) ON DELETE CASCADE,
    upi_payment_id TEXT NOT NULL UNIQUE REFERENCES payments(id) ON DELETE CASCADE,
    payload_hash TEXT NOT NULL,
    created_at TEXT NOT NULL
);
CREATE INDEX idx_split_payment_requests_order ON counter_split_payment_requests(order_id);
