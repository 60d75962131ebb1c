-- v8 wash only and wash + press. The table rebuild needs foreign keys off: dropping the old table
-- with them on would set the service of every past order line and piece to NULL. The migration
-- switches them off itself, since these lines do nothing inside its transaction.
PRAGMA foreign_keys = OFF;

CREATE TABLE service_methods_new (
    id TEXT PRIMARY KEY NOT NULL,
    service_key TEXT NOT NULL UNIQUE CHECK (service_key IN ('wash','iron','wash_iron','dry_clean','wash_only')),
    name TEXT NOT NULL,
    active INTEGER NOT NULL DEFAULT 1 CHECK (active IN (0,1))
);
INSERT INTO service_methods_new(id,service_key,name,active)
SELECT id, service_key, name, active FROM service_methods;
DROP TABLE service_methods;
ALTER TABLE service_methods_new RENAME TO service_methods;

UPDATE service_methods SET name = 'Wash + Press' WHERE id = 'svc-wash';
UPDATE services SET name = 'Wash + Press' WHERE id = 'svc-wash';

INSERT INTO service_methods(id,service_key,name) VALUES ('svc-wash-only','wash_only','Wash only');
INSERT OR IGNORE INTO services(id,name,category,price_per_piece,price_per_kg,created_at,updated_at,origin_device_id)
VALUES ('svc-wash-only','Wash only','laundry',NULL,NULL,CURRENT_TIMESTAMP,CURRENT_TIMESTAMP,'counter');

INSERT OR IGNORE INTO garment_service_rates(garment_id,service_id,configured,available,updated_at)
SELECT id, 'svc-wash-only', 0, 0, CURRENT_TIMESTAMP FROM garments;

-- Six items are never pressed: their Wash price was a wash-only price all along.
UPDATE garment_service_rates
SET price_minor = (SELECT wash.price_minor FROM garment_service_rates AS wash
                   WHERE wash.garment_id = garment_service_rates.garment_id
                     AND wash.service_id = 'svc-wash'),
    configured = 1,
    available = 1,
    version = version + 1,
    updated_at = CURRENT_TIMESTAMP
WHERE service_id = 'svc-wash-only'
  AND garment_id IN ('g-shoes','g-footmat-small','g-footmat-large','g-blanket-single','g-blanket-double','g-curtain-kg')
  AND EXISTS (SELECT 1 FROM garment_service_rates AS wash
              WHERE wash.garment_id = garment_service_rates.garment_id
                AND wash.service_id = 'svc-wash'
                AND wash.configured = 1 AND wash.available = 1);

UPDATE garment_service_rates
SET price_minor = NULL,
    configured = 0,
    available = 0,
    version = version + 1,
    updated_at = CURRENT_TIMESTAMP
WHERE service_id = 'svc-wash'
  AND garment_id IN ('g-shoes','g-footmat-small','g-footmat-large','g-blanket-single','g-blanket-double','g-curtain-kg')
  AND (configured = 1 OR available = 1)
  AND EXISTS (SELECT 1 FROM garment_service_rates AS wash_only
              WHERE wash_only.garment_id = garment_service_rates.garment_id
                AND wash_only.service_id = 'svc-wash-only'
                AND wash_only.configured = 1);

PRAGMA foreign_keys = ON;
