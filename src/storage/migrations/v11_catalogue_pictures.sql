-- v11 catalogue pictures: new pictures and two shorter names, each only while the column still
-- holds what an earlier step shipped, so the owner's own choices survive.
UPDATE garments SET image_key = 'heavy-saree' WHERE id = 'g-heavy-saree' AND image_key = 'saree';
UPDATE garments SET image_key = 'shirt-only' WHERE id = 'g-shirt' AND image_key = 'shirt';
UPDATE garments SET name_en = 'Shirt / T-shirt' WHERE id = 'g-shirt' AND name_en = 'Mens/Women (shirt / t-shirt / pant)';
UPDATE garments SET name_mr = 'शर्ट / टी-शर्ट' WHERE id = 'g-shirt' AND name_mr = 'पुरुष/महिला (शर्ट / टी-शर्ट / पँट)';
UPDATE garments SET image_key = 'polo-tshirt' WHERE id = 'g-tshirt' AND image_key = 'tshirt';
UPDATE garments SET image_key = 'zip-jacket' WHERE id = 'g-jacket' AND image_key = 'jacket';
UPDATE garments SET image_key = 'saree-blouse' WHERE id = 'g-blouse' AND image_key = 'blouse';
UPDATE garments SET image_key = 'bedsheet-single-folded' WHERE id = 'g-bedsheet-single' AND image_key = 'bedsheet-single';
UPDATE garments SET name_en = 'Single Bedsheet' WHERE id = 'g-bedsheet-single' AND name_en = 'Single Bedsheet / Curtain';
UPDATE garments SET name_mr = 'सिंगल बेडशीट' WHERE id = 'g-bedsheet-single' AND name_mr = 'सिंगल बेडशीट / पडदा';
UPDATE garments SET image_key = 'bedsheet-double-folded' WHERE id = 'g-bedsheet-double' AND image_key = 'bedsheet-double';
UPDATE garments SET image_key = 'window-curtain' WHERE id = 'g-curtain-kg' AND image_key = 'curtain';
UPDATE garments SET image_key = 'lehenga-cotton' WHERE id = 'g-lehenga-normal' AND image_key = 'lehenga';
UPDATE garments SET image_key = 'lehenga-heavy' WHERE id = 'g-lehenga-heavy' AND image_key = 'lehenga';
