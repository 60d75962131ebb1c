-- v5 order trash: who moved an order to the trash, and when.
ALTER TABLE orders ADD COLUMN trashed_at TEXT;
ALTER TABLE orders ADD COLUMN trashed_by TEXT REFERENCES counter_accounts(id);
