-- v6 simplified rate card: the shop's 19-item card with Iron, Wash, Dry Clean and Starch.
-- Starch reuses the wash_iron row: the version-2 key rule admits only four keys.
UPDATE service_methods SET name = 'Starch' WHERE id = 'svc-wash-iron';
UPDATE services SET name = 'Starch' WHERE id = 'svc-wash-iron';

WITH kept(id, name_en, name_mr, sort_order) AS (VALUES
    ('g-shirt','Mens/Women (shirt / t-shirt / pant)','पुरुष/महिला (शर्ट / टी-शर्ट / पँट)',10),
    ('g-saree','Saree','साडी',20),
    ('g-coat','Blazer (Coat)','ब्लेझर (कोट)',40),
    ('g-blouse','Blouse','ब्लाउज',140),
    ('g-sweater','Hoodie / Sweater','हुडी / स्वेटर',160),
    ('g-dhoti','Dhotar','धोतर',170),
    ('g-shoes','Shoe washing','शूज धुलाई',120)
)
UPDATE garments
SET name_en = kept.name_en, name_mr = kept.name_mr, sort_order = kept.sort_order, active = 1
FROM kept
WHERE garments.id = kept.id;

INSERT OR IGNORE INTO garments(id,garment_key,name_en,name_mr,category,image_key,billing_unit,sort_order) VALUES
    ('g-heavy-saree','heavy_saree','Heavy Saree','जड साडी','ethnic','saree','piece',30),
    ('g-bedsheet-single','bedsheet_single','Single Bedsheet / Curtain','सिंगल बेडशीट / पडदा','home','bedsheet-single','piece',50),
    ('g-bedsheet-double','bedsheet_double','Double Bedsheet','डबल बेडशीट','home','bedsheet-double','piece',60),
    ('g-blanket-single','blanket_single','Blanket single','सिंगल ब्लँकेट','home','blanket-single','piece',70),
    ('g-blanket-double','blanket_double','Blanket double','डबल ब्लँकेट','home','blanket-double','piece',80),
    ('g-footmat-small','footmat_small','Footmat (small)','पायपुसणी (लहान)','home','footmat','piece',90),
    ('g-footmat-large','footmat_large','Footmat (large)','पायपुसणी (मोठी)','home','footmat','piece',100),
    ('g-curtain-kg','curtain_kg','Curtain per kg (qty = kg)','पडदा प्रति किलो','home','curtain','piece',130),
    ('g-work','work','Work','वर्क','ethnic','blouse','piece',150),
    ('g-lehenga-normal','lehenga_normal','Lehenga 3 pc (normal)','लेहेंगा ३ पीस (साधा)','ethnic','lehenga','piece',180),
    ('g-lehenga-medium','lehenga_medium','Lehenga 3 pc (medium)','लेहेंगा ३ पीस (मध्यम)','ethnic','lehenga','piece',190),
    ('g-lehenga-heavy','lehenga_heavy','Lehenga 3 pc (heavy)','लेहेंगा ३ पीस (जड)','ethnic','lehenga','piece',200);

INSERT OR IGNORE INTO garment_service_rates(garment_id,service_id,configured,available,updated_at)
SELECT g.id, s.id, 0, 0, CURRENT_TIMESTAMP
FROM garments g CROSS JOIN service_methods s;

-- Garments the owner added are left alone; shipped garments off the card retire, never deleted.
UPDATE garments SET active = 0
WHERE category <> 'custom'
  AND id NOT IN ('g-shirt','g-saree','g-heavy-saree','g-coat','g-bedsheet-single','g-bedsheet-double',
                 'g-blanket-single','g-blanket-double','g-footmat-small','g-footmat-large','g-shoes',
                 'g-curtain-kg','g-blouse','g-work','g-sweater','g-dhoti','g-lehenga-normal',
                 'g-lehenga-medium','g-lehenga-heavy');

-- The card replaces the old one as a whole for its items. Every value is computed from the row as
-- it was before this statement; the rate version moves only where price or availability moves.
WITH card(g, s, price) AS (VALUES
    ('g-shirt','svc-wash',3000),('g-shirt','svc-iron',1000),('g-shirt','svc-wash-iron',5000),('g-shirt','svc-dry-clean',4000),
    ('g-saree','svc-iron',5000),('g-saree','svc-wash-iron',25000),('g-saree','svc-dry-clean',17000),
    ('g-heavy-saree','svc-iron',8000),('g-heavy-saree','svc-dry-clean',28000),
    ('g-coat','svc-iron',5000),('g-coat','svc-dry-clean',20000),
    ('g-bedsheet-single','svc-wash',10000),('g-bedsheet-single','svc-dry-clean',10000),
    ('g-bedsheet-double','svc-wash',15000),('g-bedsheet-double','svc-dry-clean',15000),
    ('g-blanket-single','svc-wash',20000),('g-blanket-single','svc-dry-clean',20000),
    ('g-blanket-double','svc-wash',25000),('g-blanket-double','svc-dry-clean',25000),
    ('g-footmat-small','svc-wash',5000),('g-footmat-small','svc-dry-clean',5000),
    ('g-footmat-large','svc-wash',10000),('g-footmat-large','svc-dry-clean',10000),
    ('g-shoes','svc-wash',15000),
    ('g-curtain-kg','svc-wash',25000),
    ('g-blouse','svc-wash',4000),('g-blouse','svc-iron',1000),
    ('g-work','svc-wash',8000),('g-work','svc-iron',2500),
    ('g-sweater','svc-wash',10000),('g-sweater','svc-dry-clean',10000),
    ('g-dhoti','svc-wash',12000),('g-dhoti','svc-iron',4000),('g-dhoti','svc-dry-clean',12000),
    ('g-lehenga-normal','svc-dry-clean',50000),
    ('g-lehenga-medium','svc-dry-clean',60000),
    ('g-lehenga-heavy','svc-dry-clean',70000)
)
UPDATE garment_service_rates
SET version = version + CASE
        WHEN price_minor IS NOT (SELECT card.price FROM card
                                 WHERE card.g = garment_service_rates.garment_id
                                   AND card.s = garment_service_rates.service_id)
          OR available <> EXISTS (SELECT 1 FROM card
                                  WHERE card.g = garment_service_rates.garment_id
                                    AND card.s = garment_service_rates.service_id)
        THEN 1 ELSE 0 END,
    price_minor = (SELECT card.price FROM card
                   WHERE card.g = garment_service_rates.garment_id
                     AND card.s = garment_service_rates.service_id),
    configured = EXISTS (SELECT 1 FROM card
                         WHERE card.g = garment_service_rates.garment_id
                           AND card.s = garment_service_rates.service_id),
    available = EXISTS (SELECT 1 FROM card
                        WHERE card.g = garment_service_rates.garment_id
                          AND card.s = garment_service_rates.service_id),
    updated_at = CURRENT_TIMESTAMP
WHERE garment_id IN ('g-shirt','g-saree','g-heavy-saree','g-coat','g-bedsheet-single','g-bedsheet-double',
                     'g-blanket-single','g-blanket-double','g-footmat-small','g-footmat-large','g-shoes',
                     'g-curtain-kg','g-blouse','g-work','g-sweater','g-dhoti','g-lehenga-normal',
                     'g-lehenga-medium','g-lehenga-heavy');
