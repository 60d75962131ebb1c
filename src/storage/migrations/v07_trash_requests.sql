-- v7 trash requests: a signed-in user asks for an order to be trashed, with a reason.
ALTER TABLE orders ADD COLUMN trash_requested_at TEXT;
ALTER TABLE orders ADD COLUMN trash_requested_by TEXT REFERENCES counter_accounts(id);
ALTER TABLE orders ADD COLUMN trash_request_reason TEXT;
