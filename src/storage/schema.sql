-- Every table, index, view and trigger of a database that the migration steps have brought
-- to schema version 27, as the database stores them: the tables as they are now, and
-- each trigger's live body, without replaying the steps. Made by `make schema` from
-- src/storage/migrations; a test fails while this file differs from what the steps make.
-- The tables a text index keeps for itself are left out: its virtual table makes them.
-- src/storage/DERIVED_DATA.md tells which tables, columns and triggers hold derived data.

-- Tables

CREATE TABLE app_meta (
    key TEXT PRIMARY KEY NOT NULL,
    value TEXT NOT NULL,
    updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP
);

CREATE TABLE app_settings (
    key TEXT PRIMARY KEY NOT NULL,
    value TEXT NOT NULL,
    updated_at TEXT NOT NULL
);

CREATE TABLE audit_log (
    id TEXT PRIMARY KEY NOT NULL,
    entity_type TEXT NOT NULL,
    entity_id TEXT NOT NULL,
    action TEXT NOT NULL,
    details_json TEXT,
    user_id TEXT NOT NULL,
    created_at TEXT NOT NULL,
    FOREIGN KEY (user_id) REFERENCES local_users(id)
);

CREATE TABLE counter_accounts (
    id TEXT PRIMARY KEY NOT NULL,
    full_name TEXT NOT NULL,
    pin_hash TEXT NOT NULL,
    pin_salt TEXT NOT NULL,
    role TEXT NOT NULL CHECK (role IN ('admin','staff')),
    active INTEGER NOT NULL DEFAULT 1 CHECK (active IN (0,1)),
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    failed_attempts INTEGER NOT NULL DEFAULT 0,
    locked_until TEXT
);

CREATE TABLE counter_audit (
    id TEXT PRIMARY KEY NOT NULL,
    actor_id TEXT NOT NULL REFERENCES counter_accounts(id),
    action TEXT NOT NULL,
    entity_type TEXT NOT NULL,
    entity_id TEXT,
    details_json TEXT NOT NULL,
    created_at TEXT NOT NULL
);

CREATE TABLE counter_collection_requests (
    request_id TEXT PRIMARY KEY NOT NULL,
    order_id TEXT NOT NULL UNIQUE REFERENCES orders(id) ON DELETE CASCADE,
    created_at TEXT NOT NULL
);

CREATE TABLE counter_discounts (
    id TEXT PRIMARY KEY NOT NULL,
    scope TEXT NOT NULL CHECK (scope IN ('all','customer')),
    customer_id TEXT REFERENCES customers(id) ON DELETE CASCADE,
    percent_bp INTEGER NOT NULL CHECK (percent_bp BETWEEN 0 AND 10000),
    label TEXT NOT NULL DEFAULT '',
    active INTEGER NOT NULL DEFAULT 1 CHECK (active IN (0,1)),
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    updated_by TEXT REFERENCES counter_accounts(id),
    CHECK ((scope = 'all' AND customer_id IS NULL) OR (scope = 'customer' AND customer_id IS NOT NULL))
);

CREATE TABLE counter_order_requests (
    idempotency_key TEXT PRIMARY KEY NOT NULL,
    order_id TEXT NOT NULL UNIQUE REFERENCES orders(id) ON DELETE CASCADE,
    payload_hash TEXT NOT NULL,
    created_at TEXT NOT NULL
);

CREATE TABLE counter_payment_requests (
    request_id TEXT PRIMARY KEY NOT NULL,
    order_id TEXT NOT NULL REFERENCES orders(id) ON DELETE CASCADE,
    payment_id TEXT NOT NULL UNIQUE REFERENCES payments(id) ON DELETE CASCADE,
    payload_hash TEXT NOT NULL,
    created_at TEXT NOT NULL
);

CREATE TABLE counter_split_payment_requests (
    request_id TEXT PRIMARY KEY NOT NULL,
    order_id TEXT NOT NULL REFERENCES orders(id) ON DELETE CASCADE,
    cash_payment_id TEXT NOT NULL UNIQUE REFERENCES payments(id) ON DELETE CASCADE,
    upi_payment_id TEXT NOT NULL UNIQUE REFERENCES payments(id) ON DELETE CASCADE,
    payload_hash TEXT NOT NULL,
    created_at TEXT NOT NULL
);

CREATE TABLE customer_search_rows (
    key INTEGER PRIMARY KEY,
    id TEXT NOT NULL UNIQUE
);

CREATE VIRTUAL TABLE customer_search_text USING fts5(
    name, customer_code, phone, alternate_phone, tokenize = 'trigram');

CREATE TABLE customers (
    id TEXT PRIMARY KEY NOT NULL,
    customer_code TEXT NOT NULL UNIQUE,
    name TEXT NOT NULL,
    phone TEXT NOT NULL,
    alternate_phone TEXT,
    address TEXT,
    customer_type TEXT NOT NULL DEFAULT 'regular' CHECK (customer_type IN ('regular', 'student', 'hostel', 'other')),
    notes TEXT,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    version INTEGER NOT NULL DEFAULT 1,
    origin_device_id TEXT NOT NULL
);

CREATE TABLE expenses (
    id TEXT PRIMARY KEY NOT NULL,
    expense_date TEXT NOT NULL,
    category TEXT NOT NULL,
    description TEXT,
    amount REAL NOT NULL CHECK (amount > 0),
    payment_method TEXT NOT NULL CHECK (payment_method IN ('cash', 'upi', 'card', 'bank_transfer', 'other')),
    notes TEXT,
    created_by TEXT NOT NULL,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    version INTEGER NOT NULL DEFAULT 1,
    origin_device_id TEXT NOT NULL,
    FOREIGN KEY (created_by) REFERENCES local_users(id)
);

CREATE TABLE garment_service_rates (
    garment_id TEXT NOT NULL REFERENCES garments(id),
    service_id TEXT NOT NULL REFERENCES service_methods(id),
    price_minor INTEGER CHECK (price_minor IS NULL OR price_minor >= 0),
    configured INTEGER NOT NULL DEFAULT 0 CHECK (configured IN (0,1)),
    available INTEGER NOT NULL DEFAULT 0 CHECK (available IN (0,1)),
    version INTEGER NOT NULL DEFAULT 1,
    updated_at TEXT NOT NULL,
    updated_by TEXT REFERENCES counter_accounts(id),
    PRIMARY KEY (garment_id,service_id),
    CHECK (configured = 0 OR price_minor IS NOT NULL)
);

CREATE TABLE garments (
    id TEXT PRIMARY KEY NOT NULL,
    garment_key TEXT NOT NULL UNIQUE,
    name_en TEXT NOT NULL,
    name_mr TEXT NOT NULL DEFAULT '',
    category TEXT NOT NULL,
    image_key TEXT NOT NULL,
    billing_unit TEXT NOT NULL CHECK (billing_unit IN ('piece','pair')),
    active INTEGER NOT NULL DEFAULT 1 CHECK (active IN (0,1)),
    sort_order INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE inventory_items (
    id TEXT PRIMARY KEY NOT NULL,
    name TEXT NOT NULL,
    current_quantity REAL NOT NULL DEFAULT 0,
    unit TEXT NOT NULL,
    minimum_quantity REAL NOT NULL DEFAULT 0,
    purchase_cost REAL,
    notes TEXT,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    version INTEGER NOT NULL DEFAULT 1,
    origin_device_id TEXT NOT NULL
);

CREATE TABLE inventory_transactions (
    id TEXT PRIMARY KEY NOT NULL,
    inventory_item_id TEXT NOT NULL,
    change_quantity REAL NOT NULL CHECK (change_quantity <> 0),
    transaction_type TEXT NOT NULL CHECK (transaction_type IN ('stock_in', 'stock_out', 'adjustment')),
    reason TEXT,
    created_by TEXT NOT NULL,
    created_at TEXT NOT NULL,
    FOREIGN KEY (inventory_item_id) REFERENCES inventory_items(id) ON DELETE CASCADE,
    FOREIGN KEY (created_by) REFERENCES local_users(id)
);

CREATE TABLE local_users (
    id TEXT PRIMARY KEY NOT NULL,
    full_name TEXT NOT NULL,
    pin_hash TEXT NOT NULL,
    pin_salt TEXT NOT NULL,
    role TEXT NOT NULL DEFAULT 'admin' CHECK (role IN ('admin')),
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);

CREATE TABLE machines (
    id TEXT PRIMARY KEY NOT NULL,
    name TEXT NOT NULL,
    machine_type TEXT NOT NULL,
    capacity TEXT,
    purchase_date TEXT,
    last_maintenance_date TEXT,
    next_maintenance_date TEXT,
    notes TEXT,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    version INTEGER NOT NULL DEFAULT 1,
    origin_device_id TEXT NOT NULL
);

CREATE TABLE open_orders (
    id TEXT PRIMARY KEY NOT NULL,
    status TEXT NOT NULL,
    -- how many pieces the order has
    pieces INTEGER NOT NULL,
    -- the order's total less its payments that are not voided, in paise; NULL where an amount is
    -- so far from zero that the sum might leave the integers, and the reader works it out itself
    balance_minor INTEGER,
    created_at TEXT NOT NULL,
    expected_ready_at TEXT,
    -- the newest status change of the order in the audit, else its last update
    ready_since TEXT
) WITHOUT ROWID;

CREATE TABLE order_day_sequences (
    day TEXT PRIMARY KEY NOT NULL,
    next_number INTEGER NOT NULL DEFAULT 1
);

CREATE TABLE order_items (
    id TEXT PRIMARY KEY NOT NULL,
    order_id TEXT NOT NULL,
    service_id TEXT,
    item_name TEXT NOT NULL,
    service_name TEXT NOT NULL,
    service_type TEXT NOT NULL CHECK (service_type IN ('piece', 'weight', 'combined')),
    quantity REAL NOT NULL DEFAULT 0,
    weight_kg REAL NOT NULL DEFAULT 0,
    rate REAL NOT NULL DEFAULT 0,
    line_total REAL NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL, garment_id TEXT REFERENCES garments(id) ON DELETE SET NULL, service_method_id TEXT REFERENCES service_methods(id) ON DELETE SET NULL, unit_price_minor INTEGER, line_total_minor INTEGER, rate_version INTEGER, order_received_at TEXT,
    FOREIGN KEY (order_id) REFERENCES orders(id) ON DELETE CASCADE,
    FOREIGN KEY (service_id) REFERENCES services(id) ON DELETE SET NULL
);

CREATE TABLE order_pieces (
    id TEXT PRIMARY KEY NOT NULL,
    short_id TEXT NOT NULL UNIQUE,
    order_id TEXT NOT NULL REFERENCES orders(id) ON DELETE CASCADE,
    order_item_id TEXT NOT NULL REFERENCES order_items(id) ON DELETE CASCADE,
    garment_id TEXT REFERENCES garments(id) ON DELETE SET NULL,
    service_id TEXT REFERENCES service_methods(id) ON DELETE SET NULL,
    garment_snapshot TEXT NOT NULL,
    service_snapshot TEXT NOT NULL,
    position INTEGER NOT NULL CHECK(position > 0),
    total INTEGER NOT NULL CHECK(total > 0),
    created_at TEXT NOT NULL, tagged INTEGER NOT NULL DEFAULT 1
CHECK (tagged IN (0,1)),
    UNIQUE(order_id, position)
);

CREATE TABLE order_search_ranks (
    key INTEGER PRIMARY KEY,
    received_epoch INTEGER,
    plain_texts INTEGER NOT NULL
, collected INTEGER NOT NULL DEFAULT 0);

CREATE TABLE order_search_rows (
    key INTEGER PRIMARY KEY,
    id TEXT NOT NULL UNIQUE,
    order_number TEXT NOT NULL,
    customer_name TEXT NOT NULL,
    customer_phone TEXT NOT NULL,
    status TEXT NOT NULL,
    received_at TEXT NOT NULL,
    expected_ready_at TEXT,
    created_at TEXT NOT NULL,
    total_amount REAL NOT NULL,
    trashed_at TEXT
);

CREATE VIRTUAL TABLE order_search_text USING fts5(
    order_number, customer_phone, customer_name, tokenize = 'trigram');

CREATE TABLE order_sequences (
    year INTEGER PRIMARY KEY NOT NULL,
    next_number INTEGER NOT NULL DEFAULT 1
);

CREATE TABLE order_status_history (
    id TEXT PRIMARY KEY NOT NULL,
    order_id TEXT NOT NULL,
    previous_status TEXT,
    new_status TEXT NOT NULL,
    changed_at TEXT NOT NULL,
    changed_by TEXT NOT NULL,
    notes TEXT,
    FOREIGN KEY (order_id) REFERENCES orders(id) ON DELETE CASCADE,
    FOREIGN KEY (changed_by) REFERENCES local_users(id)
);

CREATE TABLE orders (
    id TEXT PRIMARY KEY NOT NULL,
    order_number TEXT NOT NULL UNIQUE,
    customer_id TEXT,
    customer_name TEXT NOT NULL,
    customer_phone TEXT NOT NULL,
    order_type TEXT NOT NULL CHECK (order_type IN ('piece', 'weight', 'combined')),
    received_at TEXT NOT NULL,
    expected_ready_at TEXT,
    status TEXT NOT NULL DEFAULT 'received' CHECK (status IN ('received', 'washing', 'drying', 'ironing', 'quality_check', 'packing', 'ready', 'collected', 'cancelled')),
    subtotal REAL NOT NULL DEFAULT 0,
    discount_type TEXT NOT NULL DEFAULT 'fixed' CHECK (discount_type IN ('fixed', 'percentage')),
    discount_value REAL NOT NULL DEFAULT 0,
    discount_amount REAL NOT NULL DEFAULT 0,
    total_amount REAL NOT NULL DEFAULT 0,
    payment_status TEXT NOT NULL DEFAULT 'unpaid' CHECK (payment_status IN ('unpaid', 'partially_paid', 'paid', 'overpaid')),
    special_instructions TEXT,
    damage_notes TEXT,
    internal_notes TEXT,
    created_by TEXT NOT NULL,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    version INTEGER NOT NULL DEFAULT 1,
    origin_device_id TEXT NOT NULL, idempotency_key TEXT, trashed_at TEXT, trashed_by TEXT REFERENCES counter_accounts(id), trash_requested_at TEXT, trash_requested_by TEXT REFERENCES counter_accounts(id), trash_request_reason TEXT, piece_count INTEGER NOT NULL DEFAULT 0,
    FOREIGN KEY (customer_id) REFERENCES customers(id) ON DELETE SET NULL,
    FOREIGN KEY (created_by) REFERENCES local_users(id)
);

CREATE TABLE payments (
    id TEXT PRIMARY KEY NOT NULL,
    order_id TEXT NOT NULL,
    amount REAL NOT NULL CHECK (amount > 0),
    method TEXT NOT NULL CHECK (method IN ('cash', 'upi', 'card', 'bank_transfer', 'credit', 'other')),
    reference_number TEXT,
    notes TEXT,
    recorded_at TEXT NOT NULL,
    recorded_by TEXT NOT NULL,
    voided_at TEXT,
    voided_by TEXT,
    void_reason TEXT,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    version INTEGER NOT NULL DEFAULT 1,
    origin_device_id TEXT NOT NULL, kind TEXT NOT NULL DEFAULT 'settlement'
CHECK (kind IN ('advance','settlement')),
    FOREIGN KEY (order_id) REFERENCES orders(id) ON DELETE CASCADE,
    FOREIGN KEY (recorded_by) REFERENCES local_users(id),
    FOREIGN KEY (voided_by) REFERENCES local_users(id)
);

CREATE TABLE piece_matches (
    id TEXT PRIMARY KEY NOT NULL,
    order_id TEXT NOT NULL REFERENCES orders(id) ON DELETE CASCADE,
    piece_id TEXT NOT NULL REFERENCES order_pieces(id) ON DELETE CASCADE,
    stage TEXT NOT NULL CHECK(stage IN ('packing','collection')),
    matched_by TEXT NOT NULL REFERENCES counter_accounts(id),
    matched_at TEXT NOT NULL,
    UNIQUE(order_id,piece_id,stage)
);

CREATE TABLE print_job_attempts (
    id TEXT PRIMARY KEY NOT NULL,
    print_job_id TEXT NOT NULL REFERENCES print_jobs(id) ON DELETE CASCADE,
    attempted_at TEXT NOT NULL,
    finished_at TEXT,
    state TEXT NOT NULL CHECK(state IN ('submitting','submitted','failed','uncertain')),
    os_job_id TEXT,
    error TEXT
);

CREATE TABLE print_jobs (
    id TEXT PRIMARY KEY NOT NULL,
    order_id TEXT NOT NULL REFERENCES orders(id) ON DELETE CASCADE,
    kind TEXT NOT NULL CHECK(kind IN ('bill','tags')),
    state TEXT NOT NULL CHECK(state IN ('pending','submitting','submitted','failed','uncertain')),
    printer_id TEXT,
    os_job_id TEXT,
    payload_json TEXT NOT NULL,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    last_error TEXT,
    source_job_id TEXT REFERENCES print_jobs(id),
    reprint_request_id TEXT UNIQUE,
    reprint_payload_hash TEXT
);

CREATE TABLE printer_profiles (
    kind TEXT PRIMARY KEY NOT NULL CHECK(kind IN ('bill','tags')),
    printer_id TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    updated_by TEXT NOT NULL REFERENCES counter_accounts(id)
);

CREATE TABLE sales_day_counts (
    day INTEGER PRIMARY KEY,
    -- orders received that day, not in the trash, not cancelled
    live_orders INTEGER NOT NULL DEFAULT 0,
    -- cancelled orders received that day, not in the trash
    cancelled_orders INTEGER NOT NULL DEFAULT 0,
    -- payments taken that day, of an order not in the trash
    payments_taken INTEGER NOT NULL DEFAULT 0,
    -- payments voided that day, of an order not in the trash
    payments_voided INTEGER NOT NULL DEFAULT 0,
    -- orders and payments (of an order on file) whose time of that day is an odd time
    odd_times INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE sales_day_lines (
    day INTEGER NOT NULL,
    cancelled INTEGER NOT NULL,
    service TEXT NOT NULL,
    lines INTEGER NOT NULL DEFAULT 0,
    pieces INTEGER NOT NULL DEFAULT 0,
    amount INTEGER NOT NULL DEFAULT 0,
    odd INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (day, cancelled, service)
) WITHOUT ROWID;

CREATE TABLE sales_day_orders (
    day INTEGER NOT NULL,
    status TEXT NOT NULL,
    staff TEXT NOT NULL,
    orders INTEGER NOT NULL DEFAULT 0,
    gross INTEGER NOT NULL DEFAULT 0,
    discount INTEGER NOT NULL DEFAULT 0,
    net INTEGER NOT NULL DEFAULT 0,
    pieces INTEGER NOT NULL DEFAULT 0,
    odd INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (day, status, staff)
) WITHOUT ROWID;

CREATE TABLE sales_day_payments (
    day INTEGER NOT NULL,
    method TEXT NOT NULL,
    staff TEXT NOT NULL,
    kind TEXT NOT NULL,
    taken INTEGER NOT NULL DEFAULT 0,
    taken_amount INTEGER NOT NULL DEFAULT 0,
    voided INTEGER NOT NULL DEFAULT 0,
    voided_amount INTEGER NOT NULL DEFAULT 0,
    odd INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (day, method, staff, kind)
) WITHOUT ROWID;

CREATE TABLE "service_methods" (
    id TEXT PRIMARY KEY NOT NULL,
    service_key TEXT NOT NULL UNIQUE CHECK (length(service_key) BETWEEN 1 AND 60 AND service_key NOT GLOB '*[^a-z0-9_-]*'),
    name TEXT NOT NULL,
    active INTEGER NOT NULL DEFAULT 1 CHECK (active IN (0,1)),
    sort_order INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE services (
    id TEXT PRIMARY KEY NOT NULL,
    name TEXT NOT NULL,
    description TEXT,
    category TEXT NOT NULL DEFAULT 'laundry',
    price_per_piece REAL,
    price_per_kg REAL,
    active INTEGER NOT NULL DEFAULT 1 CHECK (active IN (0, 1)),
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    version INTEGER NOT NULL DEFAULT 1,
    origin_device_id TEXT NOT NULL
);

-- Indexes

CREATE INDEX idx_audit_entity ON audit_log(entity_type, entity_id);

CREATE INDEX idx_counter_audit_entity ON counter_audit(entity_type, entity_id, action);

CREATE INDEX idx_counter_audit_order_cancelled ON counter_audit(
    CAST(strftime('%s', created_at) AS INTEGER), entity_id)
    WHERE action = 'order_cancelled' AND entity_type = 'order';

CREATE UNIQUE INDEX idx_counter_discount_all ON counter_discounts(scope) WHERE scope = 'all';

CREATE UNIQUE INDEX idx_counter_discount_customer ON counter_discounts(customer_id) WHERE scope = 'customer';

CREATE INDEX idx_counter_payment_requests_order ON counter_payment_requests(order_id);

CREATE INDEX idx_customers_listed ON customers(name COLLATE NOCASE, created_at);

CREATE INDEX idx_customers_name ON customers(name);

CREATE INDEX idx_customers_phone ON customers(phone);

CREATE INDEX idx_customers_search ON customers(
    name COLLATE NOCASE, created_at, customer_code, phone, alternate_phone);

CREATE INDEX idx_expenses_date ON expenses(expense_date);

CREATE INDEX idx_open_orders_balance ON open_orders(balance_minor DESC, created_at DESC, id) WHERE balance_minor > 0;

CREATE INDEX idx_open_orders_unkept_balance ON open_orders(balance_minor) WHERE balance_minor IS NULL;

CREATE INDEX idx_open_orders_waiting ON open_orders(status, CAST(strftime('%s', ready_since) AS INTEGER), id, pieces);

CREATE INDEX idx_order_items_order ON order_items(order_id, created_at);

CREATE INDEX idx_order_items_sales ON order_items(order_received_at, order_id, service_name, service_type, quantity, line_total_minor, line_total);

CREATE INDEX idx_order_pieces_item ON order_pieces(order_item_id);

CREATE INDEX idx_order_status_history_order ON order_status_history(order_id);

CREATE INDEX idx_orders_cancelled_updated ON orders(
    CAST(strftime('%s', updated_at) AS INTEGER), id) WHERE status = 'cancelled';

CREATE INDEX idx_orders_count ON orders((trashed_at IS NULL));

CREATE INDEX idx_orders_created_by ON orders(created_by);

CREATE INDEX idx_orders_customer ON orders(customer_id);

CREATE INDEX idx_orders_id_trashed ON orders(id, trashed_at);

CREATE UNIQUE INDEX idx_orders_idempotency ON orders(idempotency_key) WHERE idempotency_key IS NOT NULL;

CREATE INDEX idx_orders_live_received ON orders(CAST(strftime('%s', received_at) AS INTEGER), id, received_at) WHERE trashed_at IS NULL AND status <> 'cancelled';

CREATE INDEX idx_orders_live_received_text ON orders(received_at, id) WHERE trashed_at IS NULL;

CREATE INDEX idx_orders_live_sales ON orders(CAST(strftime('%s', received_at) AS INTEGER), received_at, status, created_by, subtotal, discount_amount, total_amount, piece_count, id, trashed_at) WHERE trashed_at IS NULL;

CREATE INDEX idx_orders_live_status ON orders(status) WHERE trashed_at IS NULL;

CREATE INDEX idx_orders_open_queue ON orders(
    CAST(strftime('%s', received_at) AS INTEGER) DESC, created_at DESC, id, status)
    WHERE trashed_at IS NULL
      AND status IN ('received', 'washing', 'drying', 'ironing', 'quality_check', 'packing', 'ready');

CREATE INDEX idx_orders_queue ON orders(
    CAST(strftime('%s', received_at) AS INTEGER) DESC, created_at DESC, id, status,
    order_number, customer_phone, customer_name) WHERE trashed_at IS NULL;

CREATE INDEX idx_orders_received_at ON orders(received_at);

CREATE INDEX idx_orders_received_instant ON orders(CAST(strftime('%s', received_at) AS INTEGER), id, status, trashed_at, received_at);

CREATE INDEX idx_orders_status ON orders(status);

CREATE INDEX idx_orders_trash_requests ON orders(trash_requested_at, id)
    WHERE trashed_at IS NULL AND trash_requested_at IS NOT NULL;

CREATE INDEX idx_orders_trashed ON orders(trashed_at) WHERE trashed_at IS NOT NULL;

CREATE INDEX idx_orders_unlinked_phone ON orders(customer_phone) WHERE customer_id IS NULL;

CREATE INDEX idx_payments_order ON payments(order_id);

CREATE INDEX idx_payments_order_amounts ON payments(order_id, voided_at, amount);

CREATE INDEX idx_payments_recorded_at ON payments(recorded_at);

CREATE INDEX idx_payments_recorded_by ON payments(recorded_by);

CREATE INDEX idx_payments_recorded_instant ON payments(CAST(strftime('%s', recorded_at) AS INTEGER), id, recorded_at, recorded_by, method, kind, amount, order_id);

CREATE INDEX idx_payments_voided_at ON payments(voided_at);

CREATE INDEX idx_payments_voided_instant ON payments(CAST(strftime('%s', voided_at) AS INTEGER), id, voided_at, recorded_by, method, kind, amount, order_id) WHERE voided_at IS NOT NULL;

CREATE INDEX idx_piece_matches_piece ON piece_matches(piece_id, stage);

CREATE INDEX idx_print_job_attempts_job ON print_job_attempts(print_job_id);

CREATE INDEX idx_print_job_attempts_state ON print_job_attempts(state);

CREATE INDEX idx_print_jobs_order ON print_jobs(order_id, kind, created_at);

CREATE INDEX idx_print_jobs_pending ON print_jobs(state, created_at);

CREATE INDEX idx_print_jobs_source ON print_jobs(source_job_id);

CREATE INDEX idx_split_payment_requests_order ON counter_split_payment_requests(order_id);

-- Views

CREATE VIEW open_order_facts AS
SELECT o.id AS id, o.status AS status, (SELECT COUNT(*) FROM order_pieces op WHERE op.order_id = o.id) AS pieces,
       CASE WHEN CAST(ROUND(o.total_amount * 100) AS INTEGER) BETWEEN -1099511627776 AND 1099511627776
             AND NOT EXISTS (SELECT 1 FROM payments bp WHERE bp.order_id = o.id AND bp.voided_at IS NULL
                             AND CAST(ROUND(bp.amount * 100) AS INTEGER) NOT BETWEEN -1099511627776 AND 1099511627776)
            THEN CAST(ROUND(o.total_amount * 100) AS INTEGER) - COALESCE((SELECT SUM(CAST(ROUND(lp.amount * 100) AS INTEGER)) FROM payments lp WHERE lp.order_id = o.id AND lp.voided_at IS NULL), 0)
       END AS balance_minor,
       o.created_at AS created_at, o.expected_ready_at AS expected_ready_at,
       COALESCE((SELECT MAX(a.created_at) FROM counter_audit a WHERE a.entity_type = 'order' AND a.entity_id = o.id AND a.action = 'order_status_changed'), o.updated_at) AS ready_since
  FROM orders o
 WHERE o.trashed_at IS NULL
   AND o.status IN ('received', 'washing', 'drying', 'ironing', 'quality_check', 'packing', 'ready');

CREATE VIEW sales_day_facts AS
SELECT NULL AS payment_id, o.id AS order_id,
       (CAST(strftime('%s', o.received_at) AS INTEGER) + 19800 - ((CAST(strftime('%s', o.received_at) AS INTEGER) + 19800) % 86400 + 86400) % 86400) / 86400 AS day,
       CASE WHEN o.trashed_at IS NULL AND o.status <> 'cancelled' AND substr(o.received_at, 1, 10) IN (date(o.received_at, '-1 day'), date(o.received_at), date(o.received_at, '+1 day'))
            THEN 1 ELSE 0 END AS live_orders,
       CASE WHEN o.trashed_at IS NULL AND o.status = 'cancelled' AND substr(o.received_at, 1, 10) IN (date(o.received_at, '-1 day'), date(o.received_at), date(o.received_at, '+1 day'))
            THEN 1 ELSE 0 END AS cancelled_orders,
       0 AS payments_taken, 0 AS payments_voided,
       CASE WHEN substr(o.received_at, 1, 10) IN (date(o.received_at, '-1 day'), date(o.received_at), date(o.received_at, '+1 day')) THEN 0 ELSE 1 END AS odd_times
  FROM orders o WHERE CAST(strftime('%s', o.received_at) AS INTEGER) IS NOT NULL
UNION ALL
SELECT p.id AS payment_id, p.order_id AS order_id,
       (CAST(strftime('%s', p.recorded_at) AS INTEGER) + 19800 - ((CAST(strftime('%s', p.recorded_at) AS INTEGER) + 19800) % 86400 + 86400) % 86400) / 86400 AS day, 0 AS live_orders, 0 AS cancelled_orders,
       CASE WHEN substr(p.recorded_at, 1, 10) IN (date(p.recorded_at, '-1 day'), date(p.recorded_at), date(p.recorded_at, '+1 day')) AND EXISTS (SELECT 1 FROM orders o WHERE o.id = p.order_id AND o.trashed_at IS NULL) THEN 1 ELSE 0 END AS payments_taken,
       0 AS payments_voided,
       CASE WHEN NOT (substr(p.recorded_at, 1, 10) IN (date(p.recorded_at, '-1 day'), date(p.recorded_at), date(p.recorded_at, '+1 day'))) AND EXISTS (SELECT 1 FROM orders o WHERE o.id = p.order_id) THEN 1 ELSE 0 END AS odd_times
  FROM payments p WHERE CAST(strftime('%s', p.recorded_at) AS INTEGER) IS NOT NULL
UNION ALL
SELECT p.id AS payment_id, p.order_id AS order_id,
       (CAST(strftime('%s', p.voided_at) AS INTEGER) + 19800 - ((CAST(strftime('%s', p.voided_at) AS INTEGER) + 19800) % 86400 + 86400) % 86400) / 86400 AS day, 0 AS live_orders, 0 AS cancelled_orders,
       0 AS payments_taken,
       CASE WHEN substr(p.voided_at, 1, 10) IN (date(p.voided_at, '-1 day'), date(p.voided_at), date(p.voided_at, '+1 day')) AND EXISTS (SELECT 1 FROM orders o WHERE o.id = p.order_id AND o.trashed_at IS NULL) THEN 1 ELSE 0 END AS payments_voided,
       CASE WHEN NOT (substr(p.voided_at, 1, 10) IN (date(p.voided_at, '-1 day'), date(p.voided_at), date(p.voided_at, '+1 day'))) AND EXISTS (SELECT 1 FROM orders o WHERE o.id = p.order_id) THEN 1 ELSE 0 END AS odd_times
  FROM payments p WHERE CAST(strftime('%s', p.voided_at) AS INTEGER) IS NOT NULL;

CREATE VIEW sales_day_line_facts AS
SELECT line_id, order_id, day, cancelled, service, 1 AS lines, pieces, COALESCE(amount, 0) AS amount, 0 AS odd
  FROM (SELECT *, COALESCE(typeof(service) <> 'text' OR typeof(amount) NOT IN ('integer', 'null')
                 OR pieces NOT BETWEEN -1099511627776 AND 1099511627776 OR COALESCE(amount, 0) NOT BETWEEN -1099511627776 AND 1099511627776, 1) AS odd
        FROM (SELECT oi.id AS line_id, oi.order_id AS order_id, (CAST(strftime('%s', o.received_at) AS INTEGER) + 19800 - ((CAST(strftime('%s', o.received_at) AS INTEGER) + 19800) % 86400 + 86400) % 86400) / 86400 AS day,
                     CASE WHEN o.status = 'cancelled' THEN 1 ELSE 0 END AS cancelled,
                     oi.service_name AS service,
                     COALESCE(CASE WHEN oi.service_type IN ('piece', 'combined') THEN CAST(oi.quantity AS INTEGER) ELSE 0 END, 0) AS pieces,
                     COALESCE(oi.line_total_minor, CAST(ROUND(oi.line_total * 100) AS INTEGER)) AS amount
                FROM order_items oi JOIN orders o ON o.id = oi.order_id
               WHERE o.trashed_at IS NULL AND CAST(strftime('%s', o.received_at) AS INTEGER) IS NOT NULL)) WHERE NOT odd
UNION ALL
SELECT line_id, order_id, day, 0, '', 0, 0, 0, 1 FROM (SELECT *, COALESCE(typeof(service) <> 'text' OR typeof(amount) NOT IN ('integer', 'null')
                 OR pieces NOT BETWEEN -1099511627776 AND 1099511627776 OR COALESCE(amount, 0) NOT BETWEEN -1099511627776 AND 1099511627776, 1) AS odd
        FROM (SELECT oi.id AS line_id, oi.order_id AS order_id, (CAST(strftime('%s', o.received_at) AS INTEGER) + 19800 - ((CAST(strftime('%s', o.received_at) AS INTEGER) + 19800) % 86400 + 86400) % 86400) / 86400 AS day,
                     CASE WHEN o.status = 'cancelled' THEN 1 ELSE 0 END AS cancelled,
                     oi.service_name AS service,
                     COALESCE(CASE WHEN oi.service_type IN ('piece', 'combined') THEN CAST(oi.quantity AS INTEGER) ELSE 0 END, 0) AS pieces,
                     COALESCE(oi.line_total_minor, CAST(ROUND(oi.line_total * 100) AS INTEGER)) AS amount
                FROM order_items oi JOIN orders o ON o.id = oi.order_id
               WHERE o.trashed_at IS NULL AND CAST(strftime('%s', o.received_at) AS INTEGER) IS NOT NULL)) WHERE odd;

CREATE VIEW sales_day_order_facts AS
SELECT order_id, day, status, staff, 1 AS orders, gross, discount, net, pieces, 0 AS odd
  FROM (SELECT *, COALESCE(odd_time OR typeof(status) <> 'text' OR typeof(staff) <> 'text'
                 OR typeof(pieces) <> 'integer' OR gross NOT BETWEEN -1099511627776 AND 1099511627776 OR discount NOT BETWEEN -1099511627776 AND 1099511627776
                 OR net NOT BETWEEN -1099511627776 AND 1099511627776 OR pieces NOT BETWEEN -1099511627776 AND 1099511627776, 1) AS odd
        FROM (SELECT o.id AS order_id, (CAST(strftime('%s', o.received_at) AS INTEGER) + 19800 - ((CAST(strftime('%s', o.received_at) AS INTEGER) + 19800) % 86400 + 86400) % 86400) / 86400 AS day,
                     o.status AS status, COALESCE(o.created_by, '') AS staff,
                     CAST(ROUND(o.subtotal * 100) AS INTEGER) AS gross, CAST(ROUND(o.discount_amount * 100) AS INTEGER) AS discount,
                     CAST(ROUND(o.total_amount * 100) AS INTEGER) AS net, o.piece_count AS pieces,
                     NOT (substr(o.received_at, 1, 10) IN (date(o.received_at, '-1 day'), date(o.received_at), date(o.received_at, '+1 day'))) AS odd_time
                FROM orders o
               WHERE o.trashed_at IS NULL AND CAST(strftime('%s', o.received_at) AS INTEGER) IS NOT NULL)) WHERE NOT odd
UNION ALL
SELECT order_id, day, '', '', 0, 0, 0, 0, 0, 1 FROM (SELECT *, COALESCE(odd_time OR typeof(status) <> 'text' OR typeof(staff) <> 'text'
                 OR typeof(pieces) <> 'integer' OR gross NOT BETWEEN -1099511627776 AND 1099511627776 OR discount NOT BETWEEN -1099511627776 AND 1099511627776
                 OR net NOT BETWEEN -1099511627776 AND 1099511627776 OR pieces NOT BETWEEN -1099511627776 AND 1099511627776, 1) AS odd
        FROM (SELECT o.id AS order_id, (CAST(strftime('%s', o.received_at) AS INTEGER) + 19800 - ((CAST(strftime('%s', o.received_at) AS INTEGER) + 19800) % 86400 + 86400) % 86400) / 86400 AS day,
                     o.status AS status, COALESCE(o.created_by, '') AS staff,
                     CAST(ROUND(o.subtotal * 100) AS INTEGER) AS gross, CAST(ROUND(o.discount_amount * 100) AS INTEGER) AS discount,
                     CAST(ROUND(o.total_amount * 100) AS INTEGER) AS net, o.piece_count AS pieces,
                     NOT (substr(o.received_at, 1, 10) IN (date(o.received_at, '-1 day'), date(o.received_at), date(o.received_at, '+1 day'))) AS odd_time
                FROM orders o
               WHERE o.trashed_at IS NULL AND CAST(strftime('%s', o.received_at) AS INTEGER) IS NOT NULL)) WHERE odd;

CREATE VIEW sales_day_payment_facts AS
SELECT * FROM sales_day_payment_shares s
 WHERE NOT EXISTS (SELECT 1 FROM orders t WHERE t.id = s.order_id AND t.trashed_at IS NOT NULL);

CREATE VIEW sales_day_payment_shares AS
SELECT payment_id, order_id, day, method, staff, kind, 1 AS taken, amount AS taken_amount, 0 AS voided, 0 AS voided_amount, 0 AS odd
  FROM (SELECT *, COALESCE(odd_time OR typeof(method) <> 'text' OR typeof(staff) <> 'text'
                 OR typeof(kind) <> 'text' OR amount NOT BETWEEN -1099511627776 AND 1099511627776, 1) AS odd
        FROM (SELECT p.id AS payment_id, p.order_id AS order_id, (CAST(strftime('%s', p.recorded_at) AS INTEGER) + 19800 - ((CAST(strftime('%s', p.recorded_at) AS INTEGER) + 19800) % 86400 + 86400) % 86400) / 86400 AS day,
                     p.method AS method, p.recorded_by AS staff, p.kind AS kind,
                     CAST(ROUND(p.amount * 100) AS INTEGER) AS amount, NOT (substr(p.recorded_at, 1, 10) IN (date(p.recorded_at, '-1 day'), date(p.recorded_at), date(p.recorded_at, '+1 day'))) AS odd_time
                FROM payments p WHERE CAST(strftime('%s', p.recorded_at) AS INTEGER) IS NOT NULL)) WHERE NOT odd
UNION ALL
SELECT payment_id, order_id, day, method, staff, kind, 0, 0, 1, amount, 0
  FROM (SELECT *, COALESCE(odd_time OR typeof(method) <> 'text' OR typeof(staff) <> 'text'
                 OR typeof(kind) <> 'text' OR amount NOT BETWEEN -1099511627776 AND 1099511627776, 1) AS odd
        FROM (SELECT p.id AS payment_id, p.order_id AS order_id, (CAST(strftime('%s', p.voided_at) AS INTEGER) + 19800 - ((CAST(strftime('%s', p.voided_at) AS INTEGER) + 19800) % 86400 + 86400) % 86400) / 86400 AS day,
                     p.method AS method, p.recorded_by AS staff, p.kind AS kind,
                     CAST(ROUND(p.amount * 100) AS INTEGER) AS amount, NOT (substr(p.voided_at, 1, 10) IN (date(p.voided_at, '-1 day'), date(p.voided_at), date(p.voided_at, '+1 day'))) AS odd_time
                FROM payments p WHERE CAST(strftime('%s', p.voided_at) AS INTEGER) IS NOT NULL)) WHERE NOT odd
UNION ALL
SELECT payment_id, order_id, day, '', '', '', 0, 0, 0, 0, 1 FROM (SELECT *, COALESCE(odd_time OR typeof(method) <> 'text' OR typeof(staff) <> 'text'
                 OR typeof(kind) <> 'text' OR amount NOT BETWEEN -1099511627776 AND 1099511627776, 1) AS odd
        FROM (SELECT p.id AS payment_id, p.order_id AS order_id, (CAST(strftime('%s', p.recorded_at) AS INTEGER) + 19800 - ((CAST(strftime('%s', p.recorded_at) AS INTEGER) + 19800) % 86400 + 86400) % 86400) / 86400 AS day,
                     p.method AS method, p.recorded_by AS staff, p.kind AS kind,
                     CAST(ROUND(p.amount * 100) AS INTEGER) AS amount, NOT (substr(p.recorded_at, 1, 10) IN (date(p.recorded_at, '-1 day'), date(p.recorded_at), date(p.recorded_at, '+1 day'))) AS odd_time
                FROM payments p WHERE CAST(strftime('%s', p.recorded_at) AS INTEGER) IS NOT NULL)) WHERE odd
UNION ALL
SELECT payment_id, order_id, day, '', '', '', 0, 0, 0, 0, 1 FROM (SELECT *, COALESCE(odd_time OR typeof(method) <> 'text' OR typeof(staff) <> 'text'
                 OR typeof(kind) <> 'text' OR amount NOT BETWEEN -1099511627776 AND 1099511627776, 1) AS odd
        FROM (SELECT p.id AS payment_id, p.order_id AS order_id, (CAST(strftime('%s', p.voided_at) AS INTEGER) + 19800 - ((CAST(strftime('%s', p.voided_at) AS INTEGER) + 19800) % 86400 + 86400) % 86400) / 86400 AS day,
                     p.method AS method, p.recorded_by AS staff, p.kind AS kind,
                     CAST(ROUND(p.amount * 100) AS INTEGER) AS amount, NOT (substr(p.voided_at, 1, 10) IN (date(p.voided_at, '-1 day'), date(p.voided_at), date(p.voided_at, '+1 day'))) AS odd_time
                FROM payments p WHERE CAST(strftime('%s', p.voided_at) AS INTEGER) IS NOT NULL)) WHERE odd;

-- Triggers

CREATE TRIGGER customer_search_text_delete AFTER DELETE ON customers BEGIN
    DELETE FROM customer_search_text
        WHERE rowid = (SELECT key FROM customer_search_rows WHERE id = old.id);
    DELETE FROM customer_search_rows WHERE id = old.id;
END;

CREATE TRIGGER customer_search_text_insert AFTER INSERT ON customers BEGIN
    INSERT OR IGNORE INTO customer_search_rows (id) VALUES (new.id);
    INSERT OR REPLACE INTO customer_search_text (rowid, name, customer_code, phone,
            alternate_phone)
        VALUES ((SELECT key FROM customer_search_rows WHERE id = new.id),
                new.name, new.customer_code, new.phone, new.alternate_phone);
END;

CREATE TRIGGER customer_search_text_update
AFTER UPDATE OF id, name, customer_code, phone, alternate_phone ON customers
WHEN old.id IS NOT new.id OR old.name IS NOT new.name
    OR old.customer_code IS NOT new.customer_code OR old.phone IS NOT new.phone
    OR old.alternate_phone IS NOT new.alternate_phone
BEGIN
    UPDATE customer_search_rows SET id = new.id WHERE id = old.id;
    UPDATE customer_search_text SET name = new.name, customer_code = new.customer_code,
        phone = new.phone, alternate_phone = new.alternate_phone
        WHERE rowid = (SELECT key FROM customer_search_rows WHERE id = new.id);
END;

CREATE TRIGGER open_orders_order_delete AFTER DELETE ON orders BEGIN
    DELETE FROM open_orders WHERE id = old.id;
END;

CREATE TRIGGER open_orders_order_insert AFTER INSERT ON orders BEGIN
    DELETE FROM open_orders WHERE id = new.id;
    INSERT INTO open_orders (id, status, pieces, balance_minor, created_at, expected_ready_at, ready_since)
    SELECT id, status, pieces, balance_minor, created_at, expected_ready_at, ready_since FROM open_order_facts WHERE id = new.id;
END;

CREATE TRIGGER open_orders_order_update
AFTER UPDATE OF id, status, trashed_at, total_amount, created_at, expected_ready_at, updated_at ON orders
WHEN old.id IS NOT new.id OR old.status IS NOT new.status OR old.trashed_at IS NOT new.trashed_at
    OR old.total_amount IS NOT new.total_amount
    OR old.created_at IS NOT new.created_at OR old.expected_ready_at IS NOT new.expected_ready_at
    OR old.updated_at IS NOT new.updated_at
BEGIN
    DELETE FROM open_orders WHERE id IN (old.id, new.id);
    INSERT INTO open_orders (id, status, pieces, balance_minor, created_at, expected_ready_at, ready_since)
    SELECT id, status, pieces, balance_minor, created_at, expected_ready_at, ready_since FROM open_order_facts WHERE id IN (old.id, new.id);
END;

CREATE TRIGGER open_orders_payment_delete AFTER DELETE ON payments BEGIN
    DELETE FROM open_orders WHERE id = old.order_id;
    INSERT INTO open_orders (id, status, pieces, balance_minor, created_at, expected_ready_at, ready_since)
    SELECT id, status, pieces, balance_minor, created_at, expected_ready_at, ready_since FROM open_order_facts WHERE id = old.order_id;
END;

CREATE TRIGGER open_orders_payment_insert AFTER INSERT ON payments BEGIN
    DELETE FROM open_orders WHERE id = new.order_id;
    INSERT INTO open_orders (id, status, pieces, balance_minor, created_at, expected_ready_at, ready_since)
    SELECT id, status, pieces, balance_minor, created_at, expected_ready_at, ready_since FROM open_order_facts WHERE id = new.order_id;
END;

CREATE TRIGGER open_orders_payment_update
AFTER UPDATE OF order_id, amount, voided_at ON payments
WHEN old.order_id IS NOT new.order_id OR old.amount IS NOT new.amount OR old.voided_at IS NOT new.voided_at
BEGIN
    DELETE FROM open_orders WHERE id IN (old.order_id, new.order_id);
    INSERT INTO open_orders (id, status, pieces, balance_minor, created_at, expected_ready_at, ready_since)
    SELECT id, status, pieces, balance_minor, created_at, expected_ready_at, ready_since FROM open_order_facts WHERE id IN (old.order_id, new.order_id);
END;

CREATE TRIGGER open_orders_piece_delete AFTER DELETE ON order_pieces BEGIN
    DELETE FROM open_orders WHERE id = old.order_id;
    INSERT INTO open_orders (id, status, pieces, balance_minor, created_at, expected_ready_at, ready_since)
    SELECT id, status, pieces, balance_minor, created_at, expected_ready_at, ready_since FROM open_order_facts WHERE id = old.order_id;
END;

CREATE TRIGGER open_orders_piece_insert AFTER INSERT ON order_pieces BEGIN
    DELETE FROM open_orders WHERE id = new.order_id;
    INSERT INTO open_orders (id, status, pieces, balance_minor, created_at, expected_ready_at, ready_since)
    SELECT id, status, pieces, balance_minor, created_at, expected_ready_at, ready_since FROM open_order_facts WHERE id = new.order_id;
END;

CREATE TRIGGER open_orders_piece_move AFTER UPDATE OF order_id ON order_pieces
WHEN old.order_id IS NOT new.order_id
BEGIN
    DELETE FROM open_orders WHERE id IN (old.order_id, new.order_id);
    INSERT INTO open_orders (id, status, pieces, balance_minor, created_at, expected_ready_at, ready_since)
    SELECT id, status, pieces, balance_minor, created_at, expected_ready_at, ready_since FROM open_order_facts WHERE id IN (old.order_id, new.order_id);
END;

CREATE TRIGGER open_orders_status_change_delete AFTER DELETE ON counter_audit
WHEN old.action = 'order_status_changed' AND old.entity_type = 'order'
BEGIN
    DELETE FROM open_orders WHERE id = old.entity_id;
    INSERT INTO open_orders (id, status, pieces, balance_minor, created_at, expected_ready_at, ready_since)
    SELECT id, status, pieces, balance_minor, created_at, expected_ready_at, ready_since FROM open_order_facts WHERE id = old.entity_id;
END;

CREATE TRIGGER open_orders_status_change_insert AFTER INSERT ON counter_audit
WHEN new.action = 'order_status_changed' AND new.entity_type = 'order'
BEGIN
    DELETE FROM open_orders WHERE id = new.entity_id;
    INSERT INTO open_orders (id, status, pieces, balance_minor, created_at, expected_ready_at, ready_since)
    SELECT id, status, pieces, balance_minor, created_at, expected_ready_at, ready_since FROM open_order_facts WHERE id = new.entity_id;
END;

CREATE TRIGGER open_orders_status_change_update
AFTER UPDATE OF action, entity_type, entity_id, created_at ON counter_audit
WHEN (old.action = 'order_status_changed' AND old.entity_type = 'order')
    OR (new.action = 'order_status_changed' AND new.entity_type = 'order')
BEGIN
    DELETE FROM open_orders WHERE id IN (old.entity_id, new.entity_id);
    INSERT INTO open_orders (id, status, pieces, balance_minor, created_at, expected_ready_at, ready_since)
    SELECT id, status, pieces, balance_minor, created_at, expected_ready_at, ready_since FROM open_order_facts WHERE id IN (old.entity_id, new.entity_id);
END;

CREATE TRIGGER order_item_received_insert AFTER INSERT ON order_items BEGIN
    UPDATE order_items SET order_received_at = (SELECT received_at FROM orders WHERE id = new.order_id)
        WHERE rowid = new.rowid;
END;

CREATE TRIGGER order_item_received_update AFTER UPDATE OF order_id, order_received_at ON order_items
WHEN new.order_received_at IS NOT (SELECT received_at FROM orders WHERE id = new.order_id)
BEGIN
    UPDATE order_items SET order_received_at = (SELECT received_at FROM orders WHERE id = new.order_id)
        WHERE rowid = new.rowid;
END;

CREATE TRIGGER order_piece_count_delete AFTER DELETE ON order_pieces BEGIN
    UPDATE orders SET piece_count = piece_count - 1 WHERE id = old.order_id;
END;

CREATE TRIGGER order_piece_count_insert AFTER INSERT ON order_pieces BEGIN
    UPDATE orders SET piece_count = piece_count + 1 WHERE id = new.order_id;
END;

CREATE TRIGGER order_piece_count_move AFTER UPDATE OF order_id ON order_pieces
WHEN old.order_id IS NOT new.order_id
BEGIN
    UPDATE orders SET piece_count = piece_count - 1 WHERE id = old.order_id;
    UPDATE orders SET piece_count = piece_count + 1 WHERE id = new.order_id;
END;

CREATE TRIGGER order_received_copy AFTER UPDATE OF id, received_at ON orders
WHEN old.id IS NOT new.id OR old.received_at IS NOT new.received_at
BEGIN
    UPDATE order_items SET order_received_at = new.received_at WHERE order_id = new.id;
END;

CREATE TRIGGER order_received_copy_insert AFTER INSERT ON orders BEGIN
    UPDATE order_items SET order_received_at = new.received_at
     WHERE order_id = new.id AND order_received_at IS NOT new.received_at;
END;

CREATE TRIGGER order_search_text_delete AFTER DELETE ON orders BEGIN
    DELETE FROM order_search_text
        WHERE rowid = (SELECT key FROM order_search_rows WHERE id = old.id);
    DELETE FROM order_search_ranks
        WHERE key = (SELECT key FROM order_search_rows WHERE id = old.id);
    DELETE FROM order_search_rows WHERE id = old.id;
END;

CREATE TRIGGER order_search_text_insert AFTER INSERT ON orders BEGIN
    INSERT INTO order_search_rows (id, order_number, customer_name, customer_phone, status,
            received_at, expected_ready_at, created_at, total_amount, trashed_at)
        VALUES (new.id, new.order_number, new.customer_name, new.customer_phone, new.status,
            new.received_at, new.expected_ready_at, new.created_at, new.total_amount,
            new.trashed_at)
        ON CONFLICT (id) DO UPDATE SET order_number = excluded.order_number,
            customer_name = excluded.customer_name, customer_phone = excluded.customer_phone,
            status = excluded.status, received_at = excluded.received_at,
            expected_ready_at = excluded.expected_ready_at, created_at = excluded.created_at,
            total_amount = excluded.total_amount, trashed_at = excluded.trashed_at;
    INSERT OR REPLACE INTO order_search_text (rowid, order_number, customer_phone, customer_name)
        VALUES ((SELECT key FROM order_search_rows WHERE id = new.id),
                new.order_number, new.customer_phone, new.customer_name);
    DELETE FROM order_search_ranks WHERE key = (SELECT key FROM order_search_rows WHERE id = new.id);
    INSERT INTO order_search_ranks (key, received_epoch, plain_texts, collected)
        SELECT key, CAST(strftime('%s', new.received_at) AS INTEGER),
            length(new.order_number) = length(CAST(new.order_number AS BLOB))
                AND length(new.customer_phone) = length(CAST(new.customer_phone AS BLOB))
                AND length(new.customer_name) = length(CAST(new.customer_name AS BLOB)),
            new.status IS 'collected'
        FROM order_search_rows WHERE id = new.id AND new.trashed_at IS NULL;
END;

CREATE TRIGGER order_search_text_update
AFTER UPDATE OF id, order_number, customer_name, customer_phone, status, received_at,
    expected_ready_at, created_at, total_amount, trashed_at ON orders
WHEN old.id IS NOT new.id OR old.order_number IS NOT new.order_number
    OR old.customer_name IS NOT new.customer_name OR old.customer_phone IS NOT new.customer_phone
    OR old.status IS NOT new.status OR old.received_at IS NOT new.received_at
    OR old.expected_ready_at IS NOT new.expected_ready_at OR old.created_at IS NOT new.created_at
    OR old.total_amount IS NOT new.total_amount OR old.trashed_at IS NOT new.trashed_at
BEGIN
    UPDATE order_search_rows SET id = new.id, order_number = new.order_number,
        customer_name = new.customer_name, customer_phone = new.customer_phone,
        status = new.status, received_at = new.received_at,
        expected_ready_at = new.expected_ready_at, created_at = new.created_at,
        total_amount = new.total_amount, trashed_at = new.trashed_at
        WHERE id = old.id;
    -- The searched texts are rewritten only when one of them changed: a new status or a new total
    -- leaves the text index as it is.
    UPDATE order_search_text SET order_number = new.order_number,
        customer_phone = new.customer_phone, customer_name = new.customer_name
        WHERE rowid = (SELECT key FROM order_search_rows WHERE id = new.id)
            AND (old.order_number IS NOT new.order_number
                OR old.customer_phone IS NOT new.customer_phone
                OR old.customer_name IS NOT new.customer_name);
    -- Likewise the rank row, which a promise, a total or a status that neither begins nor ends
    -- its collection leaves as it is.
    DELETE FROM order_search_ranks
        WHERE key = (SELECT key FROM order_search_rows WHERE id = new.id)
            AND (old.received_at IS NOT new.received_at OR old.trashed_at IS NOT new.trashed_at
                OR old.order_number IS NOT new.order_number
                OR old.customer_phone IS NOT new.customer_phone
                OR old.customer_name IS NOT new.customer_name
                OR (old.status IS 'collected') IS NOT (new.status IS 'collected'));
    INSERT INTO order_search_ranks (key, received_epoch, plain_texts, collected)
        SELECT key, CAST(strftime('%s', new.received_at) AS INTEGER),
            length(new.order_number) = length(CAST(new.order_number AS BLOB))
                AND length(new.customer_phone) = length(CAST(new.customer_phone AS BLOB))
                AND length(new.customer_name) = length(CAST(new.customer_name AS BLOB)),
            new.status IS 'collected'
        FROM order_search_rows WHERE id = new.id AND new.trashed_at IS NULL
            AND (old.received_at IS NOT new.received_at OR old.trashed_at IS NOT new.trashed_at
                OR old.order_number IS NOT new.order_number
                OR old.customer_phone IS NOT new.customer_phone
                OR old.customer_name IS NOT new.customer_name
                OR (old.status IS 'collected') IS NOT (new.status IS 'collected'));
END;

CREATE TRIGGER sales_day_counts_order_delete BEFORE DELETE ON orders BEGIN
    INSERT INTO sales_day_counts (day, live_orders, cancelled_orders, payments_taken, payments_voided, odd_times)
    SELECT day, -SUM(live_orders), -SUM(cancelled_orders), -SUM(payments_taken), -SUM(payments_voided), -SUM(odd_times) FROM sales_day_facts WHERE order_id = old.id GROUP BY day
    ON CONFLICT (day) DO UPDATE SET
    live_orders = live_orders + excluded.live_orders,
    cancelled_orders = cancelled_orders + excluded.cancelled_orders,
    payments_taken = payments_taken + excluded.payments_taken,
    payments_voided = payments_voided + excluded.payments_voided,
    odd_times = odd_times + excluded.odd_times;
END;

CREATE TRIGGER sales_day_counts_order_insert AFTER INSERT ON orders BEGIN
    INSERT INTO sales_day_counts (day, live_orders, cancelled_orders, payments_taken, payments_voided, odd_times)
    SELECT day, SUM(live_orders), SUM(cancelled_orders), SUM(payments_taken), SUM(payments_voided), SUM(odd_times) FROM sales_day_facts WHERE order_id = new.id GROUP BY day
    ON CONFLICT (day) DO UPDATE SET
    live_orders = live_orders + excluded.live_orders,
    cancelled_orders = cancelled_orders + excluded.cancelled_orders,
    payments_taken = payments_taken + excluded.payments_taken,
    payments_voided = payments_voided + excluded.payments_voided,
    odd_times = odd_times + excluded.odd_times;
END;

CREATE TRIGGER sales_day_counts_order_update_after
AFTER UPDATE OF id, received_at, status, trashed_at ON orders
WHEN old.id IS NOT new.id OR old.received_at IS NOT new.received_at
    OR (old.status = 'cancelled') <> (new.status = 'cancelled')
    OR (old.trashed_at IS NULL) <> (new.trashed_at IS NULL)
BEGIN
    INSERT INTO sales_day_counts (day, live_orders, cancelled_orders, payments_taken, payments_voided, odd_times)
    SELECT day, SUM(live_orders), SUM(cancelled_orders), SUM(payments_taken), SUM(payments_voided), SUM(odd_times) FROM sales_day_facts WHERE order_id = new.id GROUP BY day
    ON CONFLICT (day) DO UPDATE SET
    live_orders = live_orders + excluded.live_orders,
    cancelled_orders = cancelled_orders + excluded.cancelled_orders,
    payments_taken = payments_taken + excluded.payments_taken,
    payments_voided = payments_voided + excluded.payments_voided,
    odd_times = odd_times + excluded.odd_times;
END;

CREATE TRIGGER sales_day_counts_order_update_before
BEFORE UPDATE OF id, received_at, status, trashed_at ON orders
WHEN old.id IS NOT new.id OR old.received_at IS NOT new.received_at
    OR (old.status = 'cancelled') <> (new.status = 'cancelled')
    OR (old.trashed_at IS NULL) <> (new.trashed_at IS NULL)
BEGIN
    INSERT INTO sales_day_counts (day, live_orders, cancelled_orders, payments_taken, payments_voided, odd_times)
    SELECT day, -SUM(live_orders), -SUM(cancelled_orders), -SUM(payments_taken), -SUM(payments_voided), -SUM(odd_times) FROM sales_day_facts WHERE order_id = old.id GROUP BY day
    ON CONFLICT (day) DO UPDATE SET
    live_orders = live_orders + excluded.live_orders,
    cancelled_orders = cancelled_orders + excluded.cancelled_orders,
    payments_taken = payments_taken + excluded.payments_taken,
    payments_voided = payments_voided + excluded.payments_voided,
    odd_times = odd_times + excluded.odd_times;
END;

CREATE TRIGGER sales_day_counts_payment_delete BEFORE DELETE ON payments BEGIN
    INSERT INTO sales_day_counts (day, live_orders, cancelled_orders, payments_taken, payments_voided, odd_times)
    SELECT day, -SUM(live_orders), -SUM(cancelled_orders), -SUM(payments_taken), -SUM(payments_voided), -SUM(odd_times) FROM sales_day_facts WHERE payment_id = old.id GROUP BY day
    ON CONFLICT (day) DO UPDATE SET
    live_orders = live_orders + excluded.live_orders,
    cancelled_orders = cancelled_orders + excluded.cancelled_orders,
    payments_taken = payments_taken + excluded.payments_taken,
    payments_voided = payments_voided + excluded.payments_voided,
    odd_times = odd_times + excluded.odd_times;
END;

CREATE TRIGGER sales_day_counts_payment_insert AFTER INSERT ON payments BEGIN
    INSERT INTO sales_day_counts (day, live_orders, cancelled_orders, payments_taken, payments_voided, odd_times)
    SELECT day, SUM(live_orders), SUM(cancelled_orders), SUM(payments_taken), SUM(payments_voided), SUM(odd_times) FROM sales_day_facts WHERE payment_id = new.id GROUP BY day
    ON CONFLICT (day) DO UPDATE SET
    live_orders = live_orders + excluded.live_orders,
    cancelled_orders = cancelled_orders + excluded.cancelled_orders,
    payments_taken = payments_taken + excluded.payments_taken,
    payments_voided = payments_voided + excluded.payments_voided,
    odd_times = odd_times + excluded.odd_times;
END;

CREATE TRIGGER sales_day_counts_payment_update_after
AFTER UPDATE OF id, order_id, recorded_at, voided_at ON payments
WHEN old.id IS NOT new.id OR old.order_id IS NOT new.order_id OR old.recorded_at IS NOT new.recorded_at
    OR old.voided_at IS NOT new.voided_at
BEGIN
    INSERT INTO sales_day_counts (day, live_orders, cancelled_orders, payments_taken, payments_voided, odd_times)
    SELECT day, SUM(live_orders), SUM(cancelled_orders), SUM(payments_taken), SUM(payments_voided), SUM(odd_times) FROM sales_day_facts WHERE payment_id = new.id GROUP BY day
    ON CONFLICT (day) DO UPDATE SET
    live_orders = live_orders + excluded.live_orders,
    cancelled_orders = cancelled_orders + excluded.cancelled_orders,
    payments_taken = payments_taken + excluded.payments_taken,
    payments_voided = payments_voided + excluded.payments_voided,
    odd_times = odd_times + excluded.odd_times;
END;

CREATE TRIGGER sales_day_counts_payment_update_before
BEFORE UPDATE OF id, order_id, recorded_at, voided_at ON payments
WHEN old.id IS NOT new.id OR old.order_id IS NOT new.order_id OR old.recorded_at IS NOT new.recorded_at
    OR old.voided_at IS NOT new.voided_at
BEGIN
    INSERT INTO sales_day_counts (day, live_orders, cancelled_orders, payments_taken, payments_voided, odd_times)
    SELECT day, -SUM(live_orders), -SUM(cancelled_orders), -SUM(payments_taken), -SUM(payments_voided), -SUM(odd_times) FROM sales_day_facts WHERE payment_id = old.id GROUP BY day
    ON CONFLICT (day) DO UPDATE SET
    live_orders = live_orders + excluded.live_orders,
    cancelled_orders = cancelled_orders + excluded.cancelled_orders,
    payments_taken = payments_taken + excluded.payments_taken,
    payments_voided = payments_voided + excluded.payments_voided,
    odd_times = odd_times + excluded.odd_times;
END;

CREATE TRIGGER sales_day_figures_line_delete BEFORE DELETE ON order_items BEGIN
    INSERT INTO sales_day_lines (day, cancelled, service, lines, pieces, amount, odd)
    SELECT day, cancelled, service, -SUM(lines), -SUM(pieces), -SUM(amount), -SUM(odd) FROM sales_day_line_facts WHERE line_id = old.id
    GROUP BY day, cancelled, service
    ON CONFLICT (day, cancelled, service) DO UPDATE SET
        lines = lines + excluded.lines,
        pieces = pieces + excluded.pieces,
        amount = amount + excluded.amount,
        odd = odd + excluded.odd;
END;

CREATE TRIGGER sales_day_figures_line_insert AFTER INSERT ON order_items BEGIN
    INSERT INTO sales_day_lines (day, cancelled, service, lines, pieces, amount, odd)
    SELECT day, cancelled, service, SUM(lines), SUM(pieces), SUM(amount), SUM(odd) FROM sales_day_line_facts WHERE line_id = new.id
    GROUP BY day, cancelled, service
    ON CONFLICT (day, cancelled, service) DO UPDATE SET
        lines = lines + excluded.lines,
        pieces = pieces + excluded.pieces,
        amount = amount + excluded.amount,
        odd = odd + excluded.odd;
END;

CREATE TRIGGER sales_day_figures_line_update_after
AFTER UPDATE OF id, order_id, service_name, service_type, quantity, line_total, line_total_minor ON order_items
WHEN old.id IS NOT new.id OR old.order_id IS NOT new.order_id OR old.service_name IS NOT new.service_name OR old.service_type IS NOT new.service_type OR old.quantity IS NOT new.quantity OR old.line_total IS NOT new.line_total OR old.line_total_minor IS NOT new.line_total_minor
BEGIN
    INSERT INTO sales_day_lines (day, cancelled, service, lines, pieces, amount, odd)
    SELECT day, cancelled, service, SUM(lines), SUM(pieces), SUM(amount), SUM(odd) FROM sales_day_line_facts WHERE line_id = new.id
    GROUP BY day, cancelled, service
    ON CONFLICT (day, cancelled, service) DO UPDATE SET
        lines = lines + excluded.lines,
        pieces = pieces + excluded.pieces,
        amount = amount + excluded.amount,
        odd = odd + excluded.odd;
END;

CREATE TRIGGER sales_day_figures_line_update_before
BEFORE UPDATE OF id, order_id, service_name, service_type, quantity, line_total, line_total_minor ON order_items
WHEN old.id IS NOT new.id OR old.order_id IS NOT new.order_id OR old.service_name IS NOT new.service_name OR old.service_type IS NOT new.service_type OR old.quantity IS NOT new.quantity OR old.line_total IS NOT new.line_total OR old.line_total_minor IS NOT new.line_total_minor
BEGIN
    INSERT INTO sales_day_lines (day, cancelled, service, lines, pieces, amount, odd)
    SELECT day, cancelled, service, -SUM(lines), -SUM(pieces), -SUM(amount), -SUM(odd) FROM sales_day_line_facts WHERE line_id = old.id
    GROUP BY day, cancelled, service
    ON CONFLICT (day, cancelled, service) DO UPDATE SET
        lines = lines + excluded.lines,
        pieces = pieces + excluded.pieces,
        amount = amount + excluded.amount,
        odd = odd + excluded.odd;
END;

CREATE TRIGGER sales_day_figures_order_delete BEFORE DELETE ON orders BEGIN
    INSERT INTO sales_day_orders (day, status, staff, orders, gross, discount, net, pieces, odd)
    SELECT day, status, staff, -SUM(orders), -SUM(gross), -SUM(discount), -SUM(net), -SUM(pieces), -SUM(odd) FROM sales_day_order_facts WHERE order_id = old.id
    GROUP BY day, status, staff
    ON CONFLICT (day, status, staff) DO UPDATE SET
        orders = orders + excluded.orders,
        gross = gross + excluded.gross,
        discount = discount + excluded.discount,
        net = net + excluded.net,
        pieces = pieces + excluded.pieces,
        odd = odd + excluded.odd;
    INSERT INTO sales_day_lines (day, cancelled, service, lines, pieces, amount, odd)
    SELECT day, cancelled, service, -SUM(lines), -SUM(pieces), -SUM(amount), -SUM(odd) FROM sales_day_line_facts WHERE order_id = old.id
    GROUP BY day, cancelled, service
    ON CONFLICT (day, cancelled, service) DO UPDATE SET
        lines = lines + excluded.lines,
        pieces = pieces + excluded.pieces,
        amount = amount + excluded.amount,
        odd = odd + excluded.odd;
    INSERT INTO sales_day_payments (day, method, staff, kind, taken, taken_amount, voided, voided_amount, odd)
    SELECT day, method, staff, kind, SUM(taken), SUM(taken_amount), SUM(voided), SUM(voided_amount), SUM(odd) FROM sales_day_payment_shares WHERE order_id = old.id AND old.trashed_at IS NOT NULL
    GROUP BY day, method, staff, kind
    ON CONFLICT (day, method, staff, kind) DO UPDATE SET
        taken = taken + excluded.taken,
        taken_amount = taken_amount + excluded.taken_amount,
        voided = voided + excluded.voided,
        voided_amount = voided_amount + excluded.voided_amount,
        odd = odd + excluded.odd;
END;

CREATE TRIGGER sales_day_figures_order_insert AFTER INSERT ON orders BEGIN
    INSERT INTO sales_day_orders (day, status, staff, orders, gross, discount, net, pieces, odd)
    SELECT day, status, staff, SUM(orders), SUM(gross), SUM(discount), SUM(net), SUM(pieces), SUM(odd) FROM sales_day_order_facts WHERE order_id = new.id
    GROUP BY day, status, staff
    ON CONFLICT (day, status, staff) DO UPDATE SET
        orders = orders + excluded.orders,
        gross = gross + excluded.gross,
        discount = discount + excluded.discount,
        net = net + excluded.net,
        pieces = pieces + excluded.pieces,
        odd = odd + excluded.odd;
    INSERT INTO sales_day_lines (day, cancelled, service, lines, pieces, amount, odd)
    SELECT day, cancelled, service, SUM(lines), SUM(pieces), SUM(amount), SUM(odd) FROM sales_day_line_facts WHERE order_id = new.id
    GROUP BY day, cancelled, service
    ON CONFLICT (day, cancelled, service) DO UPDATE SET
        lines = lines + excluded.lines,
        pieces = pieces + excluded.pieces,
        amount = amount + excluded.amount,
        odd = odd + excluded.odd;
    INSERT INTO sales_day_payments (day, method, staff, kind, taken, taken_amount, voided, voided_amount, odd)
    SELECT day, method, staff, kind, -SUM(taken), -SUM(taken_amount), -SUM(voided), -SUM(voided_amount), -SUM(odd) FROM sales_day_payment_shares WHERE order_id = new.id AND new.trashed_at IS NOT NULL
    GROUP BY day, method, staff, kind
    ON CONFLICT (day, method, staff, kind) DO UPDATE SET
        taken = taken + excluded.taken,
        taken_amount = taken_amount + excluded.taken_amount,
        voided = voided + excluded.voided,
        voided_amount = voided_amount + excluded.voided_amount,
        odd = odd + excluded.odd;
END;

CREATE TRIGGER sales_day_figures_order_lines_after
AFTER UPDATE OF id, received_at, status, trashed_at ON orders
WHEN old.id IS NOT new.id OR old.received_at IS NOT new.received_at
    OR (old.status = 'cancelled') IS NOT (new.status = 'cancelled')
    OR (old.trashed_at IS NULL) <> (new.trashed_at IS NULL)
BEGIN
    INSERT INTO sales_day_lines (day, cancelled, service, lines, pieces, amount, odd)
    SELECT day, cancelled, service, SUM(lines), SUM(pieces), SUM(amount), SUM(odd) FROM sales_day_line_facts WHERE order_id = new.id
    GROUP BY day, cancelled, service
    ON CONFLICT (day, cancelled, service) DO UPDATE SET
        lines = lines + excluded.lines,
        pieces = pieces + excluded.pieces,
        amount = amount + excluded.amount,
        odd = odd + excluded.odd;
END;

CREATE TRIGGER sales_day_figures_order_lines_before
BEFORE UPDATE OF id, received_at, status, trashed_at ON orders
WHEN old.id IS NOT new.id OR old.received_at IS NOT new.received_at
    OR (old.status = 'cancelled') IS NOT (new.status = 'cancelled')
    OR (old.trashed_at IS NULL) <> (new.trashed_at IS NULL)
BEGIN
    INSERT INTO sales_day_lines (day, cancelled, service, lines, pieces, amount, odd)
    SELECT day, cancelled, service, -SUM(lines), -SUM(pieces), -SUM(amount), -SUM(odd) FROM sales_day_line_facts WHERE order_id = old.id
    GROUP BY day, cancelled, service
    ON CONFLICT (day, cancelled, service) DO UPDATE SET
        lines = lines + excluded.lines,
        pieces = pieces + excluded.pieces,
        amount = amount + excluded.amount,
        odd = odd + excluded.odd;
END;

CREATE TRIGGER sales_day_figures_order_payments_after
AFTER UPDATE OF id, trashed_at ON orders
WHEN old.id IS NOT new.id OR (old.trashed_at IS NULL) <> (new.trashed_at IS NULL)
BEGIN
    INSERT INTO sales_day_payments (day, method, staff, kind, taken, taken_amount, voided, voided_amount, odd)
    SELECT day, method, staff, kind, SUM(taken), SUM(taken_amount), SUM(voided), SUM(voided_amount), SUM(odd) FROM sales_day_payment_facts WHERE order_id IN (old.id, new.id)
    GROUP BY day, method, staff, kind
    ON CONFLICT (day, method, staff, kind) DO UPDATE SET
        taken = taken + excluded.taken,
        taken_amount = taken_amount + excluded.taken_amount,
        voided = voided + excluded.voided,
        voided_amount = voided_amount + excluded.voided_amount,
        odd = odd + excluded.odd;
END;

CREATE TRIGGER sales_day_figures_order_payments_before
BEFORE UPDATE OF id, trashed_at ON orders
WHEN old.id IS NOT new.id OR (old.trashed_at IS NULL) <> (new.trashed_at IS NULL)
BEGIN
    INSERT INTO sales_day_payments (day, method, staff, kind, taken, taken_amount, voided, voided_amount, odd)
    SELECT day, method, staff, kind, -SUM(taken), -SUM(taken_amount), -SUM(voided), -SUM(voided_amount), -SUM(odd) FROM sales_day_payment_facts WHERE order_id IN (old.id, new.id)
    GROUP BY day, method, staff, kind
    ON CONFLICT (day, method, staff, kind) DO UPDATE SET
        taken = taken + excluded.taken,
        taken_amount = taken_amount + excluded.taken_amount,
        voided = voided + excluded.voided,
        voided_amount = voided_amount + excluded.voided_amount,
        odd = odd + excluded.odd;
END;

CREATE TRIGGER sales_day_figures_order_update_after
AFTER UPDATE OF id, received_at, status, created_by, trashed_at, subtotal, discount_amount, total_amount, piece_count ON orders
WHEN old.id IS NOT new.id OR old.received_at IS NOT new.received_at OR old.status IS NOT new.status OR old.created_by IS NOT new.created_by OR old.trashed_at IS NOT new.trashed_at OR old.subtotal IS NOT new.subtotal OR old.discount_amount IS NOT new.discount_amount OR old.total_amount IS NOT new.total_amount OR old.piece_count IS NOT new.piece_count
BEGIN
    INSERT INTO sales_day_orders (day, status, staff, orders, gross, discount, net, pieces, odd)
    SELECT day, status, staff, SUM(orders), SUM(gross), SUM(discount), SUM(net), SUM(pieces), SUM(odd) FROM sales_day_order_facts WHERE order_id = new.id
    GROUP BY day, status, staff
    ON CONFLICT (day, status, staff) DO UPDATE SET
        orders = orders + excluded.orders,
        gross = gross + excluded.gross,
        discount = discount + excluded.discount,
        net = net + excluded.net,
        pieces = pieces + excluded.pieces,
        odd = odd + excluded.odd;
END;

CREATE TRIGGER sales_day_figures_order_update_before
BEFORE UPDATE OF id, received_at, status, created_by, trashed_at, subtotal, discount_amount, total_amount, piece_count ON orders
WHEN old.id IS NOT new.id OR old.received_at IS NOT new.received_at OR old.status IS NOT new.status OR old.created_by IS NOT new.created_by OR old.trashed_at IS NOT new.trashed_at OR old.subtotal IS NOT new.subtotal OR old.discount_amount IS NOT new.discount_amount OR old.total_amount IS NOT new.total_amount OR old.piece_count IS NOT new.piece_count
BEGIN
    INSERT INTO sales_day_orders (day, status, staff, orders, gross, discount, net, pieces, odd)
    SELECT day, status, staff, -SUM(orders), -SUM(gross), -SUM(discount), -SUM(net), -SUM(pieces), -SUM(odd) FROM sales_day_order_facts WHERE order_id = old.id
    GROUP BY day, status, staff
    ON CONFLICT (day, status, staff) DO UPDATE SET
        orders = orders + excluded.orders,
        gross = gross + excluded.gross,
        discount = discount + excluded.discount,
        net = net + excluded.net,
        pieces = pieces + excluded.pieces,
        odd = odd + excluded.odd;
END;

CREATE TRIGGER sales_day_figures_payment_delete BEFORE DELETE ON payments BEGIN
    INSERT INTO sales_day_payments (day, method, staff, kind, taken, taken_amount, voided, voided_amount, odd)
    SELECT day, method, staff, kind, -SUM(taken), -SUM(taken_amount), -SUM(voided), -SUM(voided_amount), -SUM(odd) FROM sales_day_payment_facts WHERE payment_id = old.id
    GROUP BY day, method, staff, kind
    ON CONFLICT (day, method, staff, kind) DO UPDATE SET
        taken = taken + excluded.taken,
        taken_amount = taken_amount + excluded.taken_amount,
        voided = voided + excluded.voided,
        voided_amount = voided_amount + excluded.voided_amount,
        odd = odd + excluded.odd;
END;

CREATE TRIGGER sales_day_figures_payment_insert AFTER INSERT ON payments BEGIN
    INSERT INTO sales_day_payments (day, method, staff, kind, taken, taken_amount, voided, voided_amount, odd)
    SELECT day, method, staff, kind, SUM(taken), SUM(taken_amount), SUM(voided), SUM(voided_amount), SUM(odd) FROM sales_day_payment_facts WHERE payment_id = new.id
    GROUP BY day, method, staff, kind
    ON CONFLICT (day, method, staff, kind) DO UPDATE SET
        taken = taken + excluded.taken,
        taken_amount = taken_amount + excluded.taken_amount,
        voided = voided + excluded.voided,
        voided_amount = voided_amount + excluded.voided_amount,
        odd = odd + excluded.odd;
END;

CREATE TRIGGER sales_day_figures_payment_update_after
AFTER UPDATE OF id, order_id, recorded_at, voided_at, method, recorded_by, kind, amount ON payments
WHEN old.id IS NOT new.id OR old.order_id IS NOT new.order_id OR old.recorded_at IS NOT new.recorded_at OR old.voided_at IS NOT new.voided_at OR old.method IS NOT new.method OR old.recorded_by IS NOT new.recorded_by OR old.kind IS NOT new.kind OR old.amount IS NOT new.amount
BEGIN
    INSERT INTO sales_day_payments (day, method, staff, kind, taken, taken_amount, voided, voided_amount, odd)
    SELECT day, method, staff, kind, SUM(taken), SUM(taken_amount), SUM(voided), SUM(voided_amount), SUM(odd) FROM sales_day_payment_facts WHERE payment_id = new.id
    GROUP BY day, method, staff, kind
    ON CONFLICT (day, method, staff, kind) DO UPDATE SET
        taken = taken + excluded.taken,
        taken_amount = taken_amount + excluded.taken_amount,
        voided = voided + excluded.voided,
        voided_amount = voided_amount + excluded.voided_amount,
        odd = odd + excluded.odd;
END;

CREATE TRIGGER sales_day_figures_payment_update_before
BEFORE UPDATE OF id, order_id, recorded_at, voided_at, method, recorded_by, kind, amount ON payments
WHEN old.id IS NOT new.id OR old.order_id IS NOT new.order_id OR old.recorded_at IS NOT new.recorded_at OR old.voided_at IS NOT new.voided_at OR old.method IS NOT new.method OR old.recorded_by IS NOT new.recorded_by OR old.kind IS NOT new.kind OR old.amount IS NOT new.amount
BEGIN
    INSERT INTO sales_day_payments (day, method, staff, kind, taken, taken_amount, voided, voided_amount, odd)
    SELECT day, method, staff, kind, -SUM(taken), -SUM(taken_amount), -SUM(voided), -SUM(voided_amount), -SUM(odd) FROM sales_day_payment_facts WHERE payment_id = old.id
    GROUP BY day, method, staff, kind
    ON CONFLICT (day, method, staff, kind) DO UPDATE SET
        taken = taken + excluded.taken,
        taken_amount = taken_amount + excluded.taken_amount,
        voided = voided + excluded.voided,
        voided_amount = voided_amount + excluded.voided_amount,
        odd = odd + excluded.odd;
END;
