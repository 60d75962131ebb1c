-- v2 counter: accounts, catalogue and rate card, pieces, print jobs, request keys, discounts and
-- the counter's audit trail, with the first catalogue and a starter rate card.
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

-- Installed administrators keep signing in with their old PIN.
INSERT OR IGNORE INTO counter_accounts(id,full_name,pin_hash,pin_salt,role,active,created_at,updated_at)
SELECT id, full_name, pin_hash, pin_salt, 'admin', 1, created_at, updated_at
FROM local_users WHERE role='admin';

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

CREATE TABLE service_methods (
    id TEXT PRIMARY KEY NOT NULL,
    service_key TEXT NOT NULL UNIQUE CHECK (service_key IN ('wash','iron','wash_iron','dry_clean')),
    name TEXT NOT NULL,
    active INTEGER NOT NULL DEFAULT 1 CHECK (active IN (0,1))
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

ALTER TABLE order_items ADD COLUMN garment_id TEXT REFERENCES garments(id) ON DELETE SET NULL;
ALTER TABLE order_items ADD COLUMN service_method_id TEXT REFERENCES service_methods(id) ON DELETE SET NULL;
ALTER TABLE order_items ADD COLUMN unit_price_minor INTEGER;
ALTER TABLE order_items ADD COLUMN line_total_minor INTEGER;
ALTER TABLE order_items ADD COLUMN rate_version INTEGER;
ALTER TABLE orders ADD COLUMN idempotency_key TEXT;

CREATE UNIQUE INDEX idx_orders_idempotency ON orders(idempotency_key) WHERE idempotency_key IS NOT NULL;

CREATE TABLE counter_order_requests (
    idempotency_key TEXT PRIMARY KEY NOT NULL,
    order_id TEXT NOT NULL UNIQUE REFERENCES orders(id) ON DELETE CASCADE,
    payload_hash TEXT NOT NULL,
    created_at TEXT NOT NULL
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
    created_at TEXT NOT NULL,
    UNIQUE(order_id, position)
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

CREATE TABLE printer_profiles (
    kind TEXT PRIMARY KEY NOT NULL CHECK(kind IN ('bill','tags')),
    printer_id TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    updated_by TEXT NOT NULL REFERENCES counter_accounts(id)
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

CREATE INDEX idx_print_jobs_pending ON print_jobs(state, created_at);

CREATE TABLE print_job_attempts (
    id TEXT PRIMARY KEY NOT NULL,
    print_job_id TEXT NOT NULL REFERENCES print_jobs(id) ON DELETE CASCADE,
    attempted_at TEXT NOT NULL,
    finished_at TEXT,
    state TEXT NOT NULL CHECK(state IN ('submitting','submitted','failed','uncertain')),
    os_job_id TEXT,
    error TEXT
);

CREATE TABLE counter_payment_requests (
    request_id TEXT PRIMARY KEY NOT NULL,
    order_id TEXT NOT NULL REFERENCES orders(id) ON DELETE CASCADE,
    payment_id TEXT NOT NULL UNIQUE REFERENCES payments(id) ON DELETE CASCADE,
    payload_hash TEXT NOT NULL,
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

CREATE UNIQUE INDEX idx_counter_discount_all ON counter_discounts(scope) WHERE scope = 'all';
CREATE UNIQUE INDEX idx_counter_discount_customer ON counter_discounts(customer_id) WHERE scope = 'customer';

CREATE TABLE counter_audit (
    id TEXT PRIMARY KEY NOT NULL,
    actor_id TEXT NOT NULL REFERENCES counter_accounts(id),
    action TEXT NOT NULL,
    entity_type TEXT NOT NULL,
    entity_id TEXT,
    details_json TEXT NOT NULL,
    created_at TEXT NOT NULL
);

INSERT INTO service_methods(id,service_key,name,active) VALUES
    ('svc-wash','wash','Wash',1),
    ('svc-iron','iron','Iron',1),
    ('svc-wash-iron','wash_iron','Wash + Iron',1),
    ('svc-dry-clean','dry_clean','Dry Clean',1);

-- Order lines of counter orders keep a valid first-generation service_id.
INSERT OR IGNORE INTO services(id,name,category,price_per_piece,price_per_kg,created_at,updated_at,origin_device_id) VALUES
    ('svc-wash','Wash','laundry',NULL,NULL,CURRENT_TIMESTAMP,CURRENT_TIMESTAMP,'counter'),
    ('svc-iron','Iron','laundry',NULL,NULL,CURRENT_TIMESTAMP,CURRENT_TIMESTAMP,'counter'),
    ('svc-wash-iron','Wash + Iron','laundry',NULL,NULL,CURRENT_TIMESTAMP,CURRENT_TIMESTAMP,'counter'),
    ('svc-dry-clean','Dry Clean','laundry',NULL,NULL,CURRENT_TIMESTAMP,CURRENT_TIMESTAMP,'counter');

INSERT INTO garments(id,garment_key,name_en,name_mr,category,image_key,billing_unit,active,sort_order) VALUES
    ('g-shirt','shirt','Shirt','शर्ट','tops','shirt','piece',1,10),
    ('g-tshirt','tshirt','T-shirt','टी-शर्ट','tops','tshirt','piece',1,20),
    ('g-jeans','jeans','Jeans','जीन्स','bottoms','jeans','piece',1,30),
    ('g-trousers','trousers','Trousers','पँट','bottoms','trousers','piece',1,40),
    ('g-shorts','shorts','Shorts','शॉर्ट्स','bottoms','shorts','piece',1,50),
    ('g-kurta','kurta','Kurta / Kameez','कुर्ता','ethnic','kurta','piece',1,60),
    ('g-pyjama','pyjama','Pyjama','पायजमा','ethnic','pyjama','piece',1,70),
    ('g-salwar','salwar','Salwar / Churidar','सलवार','ethnic','salwar','piece',1,80),
    ('g-leggings','leggings','Leggings','लेगिंग्स','bottoms','leggings','piece',1,90),
    ('g-saree','saree','Saree','साडी','ethnic','saree','piece',1,100),
    ('g-blouse','blouse','Blouse','ब्लाउज','ethnic','blouse','piece',1,110),
    ('g-petticoat','petticoat','Petticoat','परकर','ethnic','petticoat','piece',1,120),
    ('g-dupatta','dupatta','Dupatta','दुपट्टा','ethnic','dupatta','piece',1,130),
    ('g-dhoti','dhoti','Dhoti','धोतर','ethnic','dhoti','piece',1,140),
    ('g-lungi','lungi','Lungi','लुंगी','ethnic','lungi','piece',1,150),
    ('g-dress','dress','Dress / Frock','ड्रेस','onepiece','dress','piece',1,160),
    ('g-jacket','jacket','Jacket','जॅकेट','outerwear','jacket','piece',1,170),
    ('g-sweater','sweater','Sweater','स्वेटर','outerwear','sweater','piece',1,180),
    ('g-shoes','shoes','Shoes (pair)','शूज','footwear','shoes','pair',1,190);

INSERT INTO garment_service_rates(garment_id,service_id,configured,available,updated_at)
SELECT g.id, s.id, 0, 0, CURRENT_TIMESTAMP
FROM garments g CROSS JOIN service_methods s;

-- Shoes are washed or dry-cleaned, never ironed.
UPDATE garment_service_rates SET available = 1
WHERE garment_id = 'g-shoes' AND service_id IN ('svc-wash','svc-dry-clean');
UPDATE garment_service_rates SET available = 1 WHERE garment_id <> 'g-shoes';

-- Starter prices in paise, estimates for the owner to replace.
WITH starter(g, s, price) AS (VALUES
    ('g-shirt','svc-wash',1500),('g-shirt','svc-iron',1000),('g-shirt','svc-wash-iron',2500),('g-shirt','svc-dry-clean',8000),
    ('g-tshirt','svc-wash',1200),('g-tshirt','svc-iron',800),('g-tshirt','svc-wash-iron',2000),('g-tshirt','svc-dry-clean',7000),
    ('g-jeans','svc-wash',2300),('g-jeans','svc-iron',1200),('g-jeans','svc-wash-iron',3500),('g-jeans','svc-dry-clean',12000),
    ('g-trousers','svc-wash',1800),('g-trousers','svc-iron',1200),('g-trousers','svc-wash-iron',3000),('g-trousers','svc-dry-clean',10000),
    ('g-shorts','svc-wash',1200),('g-shorts','svc-iron',800),('g-shorts','svc-wash-iron',2000),('g-shorts','svc-dry-clean',7000),
    ('g-kurta','svc-wash',2300),('g-kurta','svc-iron',1200),('g-kurta','svc-wash-iron',3500),('g-kurta','svc-dry-clean',12000),
    ('g-pyjama','svc-wash',1200),('g-pyjama','svc-iron',800),('g-pyjama','svc-wash-iron',2000),('g-pyjama','svc-dry-clean',8000),
    ('g-salwar','svc-wash',1500),('g-salwar','svc-iron',1000),('g-salwar','svc-wash-iron',2500),('g-salwar','svc-dry-clean',10000),
    ('g-leggings','svc-wash',900),('g-leggings','svc-iron',600),('g-leggings','svc-wash-iron',1500),('g-leggings','svc-dry-clean',6000),
    ('g-saree','svc-wash',3500),('g-saree','svc-iron',2500),('g-saree','svc-wash-iron',6000),('g-saree','svc-dry-clean',20000),
    ('g-blouse','svc-wash',900),('g-blouse','svc-iron',600),('g-blouse','svc-wash-iron',1500),('g-blouse','svc-dry-clean',6000),
    ('g-petticoat','svc-wash',900),('g-petticoat','svc-iron',600),('g-petticoat','svc-wash-iron',1500),('g-petticoat','svc-dry-clean',6000),
    ('g-dupatta','svc-wash',1200),('g-dupatta','svc-iron',800),('g-dupatta','svc-wash-iron',2000),('g-dupatta','svc-dry-clean',7000),
    ('g-dhoti','svc-wash',1800),('g-dhoti','svc-iron',1200),('g-dhoti','svc-wash-iron',3000),('g-dhoti','svc-dry-clean',10000),
    ('g-lungi','svc-wash',1200),('g-lungi','svc-iron',800),('g-lungi','svc-wash-iron',2000),('g-lungi','svc-dry-clean',8000),
    ('g-dress','svc-wash',3000),('g-dress','svc-iron',2000),('g-dress','svc-wash-iron',5000),('g-dress','svc-dry-clean',25000),
    ('g-jacket','svc-wash',5500),('g-jacket','svc-iron',2500),('g-jacket','svc-wash-iron',8000),('g-jacket','svc-dry-clean',30000),
    ('g-sweater','svc-wash',4000),('g-sweater','svc-iron',2000),('g-sweater','svc-wash-iron',6000),('g-sweater','svc-dry-clean',20000),
    ('g-shoes','svc-wash',15000),('g-shoes','svc-dry-clean',35000)
)
UPDATE garment_service_rates SET price_minor = starter.price, configured = 1
FROM starter
WHERE garment_service_rates.garment_id = starter.g AND garment_service_rates.service_id = starter.s;
