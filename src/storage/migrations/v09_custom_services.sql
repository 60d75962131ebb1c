-- v9 custom services: an open key rule so the owner can add services, and a fixed order of
-- services with new ones last. Foreign keys off for the rebuild, as in v8.
PRAGMA foreign_keys = OFF;

CREATE TABLE service_methods_new (
    id TEXT PRIMARY KEY NOT NULL,
    service_key TEXT NOT NULL UNIQUE CHECK (length(service_key) BETWEEN 1 AND 60 AND service_key NOT GLOB '*[^a-z0-9_-]*'),
    name TEXT NOT NULL,
    active INTEGER NOT NULL DEFAULT 1 CHECK (active IN (0,1)),
    sort_order INTEGER NOT NULL DEFAULT 0
);
INSERT INTO service_methods_new(id,service_key,name,active,sort_order)
SELECT id, service_key, name, active,
       CASE service_key
           WHEN 'iron' THEN 1
           WHEN 'wash_only' THEN 2
           WHEN 'wash' THEN 3
           WHEN 'dry_clean' THEN 4
           WHEN 'wash_iron' THEN 5
           ELSE 6
       END
FROM service_methods;
DROP TABLE service_methods;
ALTER TABLE service_methods_new RENAME TO service_methods;

PRAGMA foreign_keys = ON;
