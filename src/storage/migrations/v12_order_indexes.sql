-- v12 order indexes: a read of one order, piece, print job or audit entity, and the cascades that
-- follow a removed order, find their rows through an index instead of reading tables that grow
-- with every order the shop takes.

-- An order's lines in entry order: the detail, the bill edit, the items text of the lists.
CREATE INDEX idx_order_items_order ON order_items(order_id, created_at);
-- The pieces of one line: its piece and hand-over counts; removing lines.
CREATE INDEX idx_order_pieces_item ON order_pieces(order_item_id);
-- The checklist marks of one piece.
CREATE INDEX idx_piece_matches_piece ON piece_matches(piece_id, stage);
-- An order's print jobs, and its newest bill of a kind.
CREATE INDEX idx_print_jobs_order ON print_jobs(order_id, kind, created_at);
-- The reprints of one job, looked up whenever a job is removed.
CREATE INDEX idx_print_jobs_source ON print_jobs(source_job_id);
-- The attempts of one job, and the submissions a crash left open, looked for at every start.
CREATE INDEX idx_print_job_attempts_job ON print_job_attempts(print_job_id);
CREATE INDEX idx_print_job_attempts_state ON print_job_attempts(state);
-- The audit rows of one entity, such as the newest manual discount of an order.
CREATE INDEX idx_counter_audit_entity ON counter_audit(entity_type, entity_id, action);
-- Rows that go with a removed order.
CREATE INDEX idx_counter_payment_requests_order ON counter_payment_requests(order_id);
CREATE INDEX idx_order_status_history_order ON order_status_history(order_id);
-- Payments taken or voided within a time range.
CREATE INDEX idx_payments_recorded_at ON payments(recorded_at);
CREATE INDEX idx_payments_voided_at ON payments(voided_at);
