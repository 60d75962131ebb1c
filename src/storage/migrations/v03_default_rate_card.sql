-- v3 default rate card: the shop's own price list replaces the starter prices that no account has
-- saved, and two garments from that list are added. Rates an account saved keep their price.
INSERT OR IGNORE INTO garments(id,garment_key,name_en,name_mr,category,image_key,billing_unit,sort_order) VALUES
    ('g-kurta-pyjama','kurta_pyjama','Gents Kurta Pyjama','जेन्ट्स कुर्ता पायजमा','ethnic','kurta-pyjama','piece',65),
    ('g-coat','coat','Coat / Blazer','कोट / ब्लेझर','outerwear','coat','piece',175);

INSERT OR IGNORE INTO garment_service_rates(garment_id,service_id,configured,available,updated_at)
SELECT g.id, s.id, 0, 1, CURRENT_TIMESTAMP
FROM garments g CROSS JOIN service_methods s
WHERE g.id IN ('g-kurta-pyjama','g-coat');

WITH price_list(g, s, price) AS (VALUES
    ('g-shirt','svc-wash',5000),('g-shirt','svc-iron',1000),('g-shirt','svc-wash-iron',6000),('g-shirt','svc-dry-clean',5000),
    ('g-tshirt','svc-wash',5000),('g-tshirt','svc-iron',1000),('g-tshirt','svc-wash-iron',6000),('g-tshirt','svc-dry-clean',5000),
    ('g-jeans','svc-wash',5000),('g-jeans','svc-iron',1000),('g-jeans','svc-wash-iron',6000),('g-jeans','svc-dry-clean',5000),
    ('g-trousers','svc-wash',5000),('g-trousers','svc-iron',1000),('g-trousers','svc-wash-iron',6000),('g-trousers','svc-dry-clean',5000),
    ('g-shorts','svc-wash',5000),('g-shorts','svc-iron',1000),('g-shorts','svc-wash-iron',6000),('g-shorts','svc-dry-clean',5000),
    ('g-kurta','svc-wash',5000),('g-kurta','svc-iron',1000),('g-kurta','svc-wash-iron',6000),('g-kurta','svc-dry-clean',5000),
    ('g-pyjama','svc-wash',5000),('g-pyjama','svc-iron',1000),('g-pyjama','svc-wash-iron',6000),('g-pyjama','svc-dry-clean',5000),
    ('g-salwar','svc-wash',5000),('g-salwar','svc-iron',1000),('g-salwar','svc-wash-iron',6000),('g-salwar','svc-dry-clean',5000),
    ('g-leggings','svc-wash',5000),('g-leggings','svc-iron',1000),('g-leggings','svc-wash-iron',6000),('g-leggings','svc-dry-clean',5000),
    ('g-saree','svc-wash',15000),('g-saree','svc-iron',5000),('g-saree','svc-wash-iron',20000),('g-saree','svc-dry-clean',15000),
    ('g-blouse','svc-wash',2500),('g-blouse','svc-iron',1000),('g-blouse','svc-wash-iron',3500),('g-blouse','svc-dry-clean',2500),
    ('g-petticoat','svc-wash',2500),('g-petticoat','svc-iron',1000),('g-petticoat','svc-wash-iron',3500),('g-petticoat','svc-dry-clean',2500),
    ('g-dupatta','svc-wash',2500),('g-dupatta','svc-iron',1000),('g-dupatta','svc-wash-iron',3500),('g-dupatta','svc-dry-clean',2500),
    ('g-dhoti','svc-wash',10000),('g-dhoti','svc-iron',2000),('g-dhoti','svc-wash-iron',12000),('g-dhoti','svc-dry-clean',10000),
    ('g-lungi','svc-wash',5000),('g-lungi','svc-iron',1000),('g-lungi','svc-wash-iron',6000),('g-lungi','svc-dry-clean',5000),
    ('g-dress','svc-wash',15000),('g-dress','svc-iron',2500),('g-dress','svc-wash-iron',17500),('g-dress','svc-dry-clean',15000),
    ('g-jacket','svc-wash',20000),('g-jacket','svc-iron',1000),('g-jacket','svc-wash-iron',21000),('g-jacket','svc-dry-clean',20000),
    ('g-sweater','svc-wash',9900),('g-sweater','svc-iron',2500),('g-sweater','svc-wash-iron',12400),('g-sweater','svc-dry-clean',9900),
    ('g-coat','svc-wash',15000),('g-coat','svc-iron',2500),('g-coat','svc-wash-iron',17500),('g-coat','svc-dry-clean',15000),
    ('g-kurta-pyjama','svc-wash',15000),('g-kurta-pyjama','svc-iron',2000),('g-kurta-pyjama','svc-wash-iron',17000),('g-kurta-pyjama','svc-dry-clean',15000)
)
UPDATE garment_service_rates
SET price_minor = price_list.price,
    configured = 1,
    version = version + 1,
    updated_at = CURRENT_TIMESTAMP
FROM price_list
WHERE garment_service_rates.garment_id = price_list.g
  AND garment_service_rates.service_id = price_list.s
  AND garment_service_rates.updated_by IS NULL
  AND (garment_service_rates.price_minor IS NOT price_list.price OR garment_service_rates.configured <> 1);
