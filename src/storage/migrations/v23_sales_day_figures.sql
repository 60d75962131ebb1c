-- v23 sales day figures: the sales summary of a year read a year of orders, lines and payments
-- row by row. Here each shop day keeps what a summary without filters adds up of its orders (by
-- status and creator), of their lines (by service) and of its payments (by method, taker and kind),
-- kept in step by triggers, so that a summary adds up the whole days inside its range and reads
-- only the days at its edges row by row.

-- Days are those of the sales day counts: shop days (UTC+05:30) numbered from 1970-01-01, a row
-- counting on the day of the instant its stored time reads as; a time without an instant adds
-- nothing. A row the summary would read otherwise than these sums say adds only `odd` (under empty
-- keys): an odd time (its date text more than a day from its instant, which the summary's date
-- bounds may judge otherwise), a key that is not text, a piece count that is not an integer, a
-- line amount that is neither an integer nor NULL, or an amount or count so far from zero that
-- sums of them could leave the integers. A summary finding `odd` on its kept days reads them row
-- by row.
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

-- Lines by their order's received day and whether that order is cancelled.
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

-- Payments taken on the day, and payments voided on the day, by method, taker and kind.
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

-- What each order not in the trash adds; a creator left NULL is the summary's empty creator. Each
-- view gives a row's figures under its keys, or its odd count alone under empty keys.
CREATE VIEW sales_day_order_facts AS
SELECT order_id, day, status, staff, 1 AS orders, gross, discount, net, pieces, 0 AS odd
  FROM (SELECT *, COALESCE(odd_time OR typeof(status) <> 'text' OR typeof(staff) <> 'text'
                 OR typeof(pieces) <> 'integer' OR gross NOT BETWEEN -1099511627776 AND 1099511627776 OR discount NOT BETWEEN -1099511627776 AND 1099511627776
                 OR net NOT BETWEEN -1099511627776 AND 1099511627776 OR pieces NOT BETWEEN -1099511627776 AND 1099511627776, 1) AS odd
        FROM (SELECT o.id AS order_id, (CAST(strftime('%s', o.received_at) AS INTEGER) + {shop_utc_offset_seconds} - ((CAST(strftime('%s', o.received_at) AS INTEGER) + {shop_utc_offset_seconds}) % 86400 + 86400) % 86400) / 86400 AS day,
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
        FROM (SELECT o.id AS order_id, (CAST(strftime('%s', o.received_at) AS INTEGER) + {shop_utc_offset_seconds} - ((CAST(strftime('%s', o.received_at) AS INTEGER) + {shop_utc_offset_seconds}) % 86400 + 86400) % 86400) / 86400 AS day,
                     o.status AS status, COALESCE(o.created_by, '') AS staff,
                     CAST(ROUND(o.subtotal * 100) AS INTEGER) AS gross, CAST(ROUND(o.discount_amount * 100) AS INTEGER) AS discount,
                     CAST(ROUND(o.total_amount * 100) AS INTEGER) AS net, o.piece_count AS pieces,
                     NOT (substr(o.received_at, 1, 10) IN (date(o.received_at, '-1 day'), date(o.received_at), date(o.received_at, '+1 day'))) AS odd_time
                FROM orders o
               WHERE o.trashed_at IS NULL AND CAST(strftime('%s', o.received_at) AS INTEGER) IS NOT NULL)) WHERE odd;

-- What each line of an order on file and not in the trash adds, on its order's day.
CREATE VIEW sales_day_line_facts AS
SELECT line_id, order_id, day, cancelled, service, 1 AS lines, pieces, COALESCE(amount, 0) AS amount, 0 AS odd
  FROM (SELECT *, COALESCE(typeof(service) <> 'text' OR typeof(amount) NOT IN ('integer', 'null')
                 OR pieces NOT BETWEEN -1099511627776 AND 1099511627776 OR COALESCE(amount, 0) NOT BETWEEN -1099511627776 AND 1099511627776, 1) AS odd
        FROM (SELECT oi.id AS line_id, oi.order_id AS order_id, (CAST(strftime('%s', o.received_at) AS INTEGER) + {shop_utc_offset_seconds} - ((CAST(strftime('%s', o.received_at) AS INTEGER) + {shop_utc_offset_seconds}) % 86400 + 86400) % 86400) / 86400 AS day,
                     CASE WHEN o.status = 'cancelled' THEN 1 ELSE 0 END AS cancelled,
                     oi.service_name AS service,
                     COALESCE(CASE WHEN oi.service_type IN ('piece', 'combined') THEN CAST(oi.quantity AS INTEGER) ELSE 0 END, 0) AS pieces,
                     COALESCE(oi.line_total_minor, CAST(ROUND(oi.line_total * 100) AS INTEGER)) AS amount
                FROM order_items oi JOIN orders o ON o.id = oi.order_id
               WHERE o.trashed_at IS NULL AND CAST(strftime('%s', o.received_at) AS INTEGER) IS NOT NULL)) WHERE NOT odd
UNION ALL
SELECT line_id, order_id, day, 0, '', 0, 0, 0, 1 FROM (SELECT *, COALESCE(typeof(service) <> 'text' OR typeof(amount) NOT IN ('integer', 'null')
                 OR pieces NOT BETWEEN -1099511627776 AND 1099511627776 OR COALESCE(amount, 0) NOT BETWEEN -1099511627776 AND 1099511627776, 1) AS odd
        FROM (SELECT oi.id AS line_id, oi.order_id AS order_id, (CAST(strftime('%s', o.received_at) AS INTEGER) + {shop_utc_offset_seconds} - ((CAST(strftime('%s', o.received_at) AS INTEGER) + {shop_utc_offset_seconds}) % 86400 + 86400) % 86400) / 86400 AS day,
                     CASE WHEN o.status = 'cancelled' THEN 1 ELSE 0 END AS cancelled,
                     oi.service_name AS service,
                     COALESCE(CASE WHEN oi.service_type IN ('piece', 'combined') THEN CAST(oi.quantity AS INTEGER) ELSE 0 END, 0) AS pieces,
                     COALESCE(oi.line_total_minor, CAST(ROUND(oi.line_total * 100) AS INTEGER)) AS amount
                FROM order_items oi JOIN orders o ON o.id = oi.order_id
               WHERE o.trashed_at IS NULL AND CAST(strftime('%s', o.received_at) AS INTEGER) IS NOT NULL)) WHERE odd;

-- What each payment adds on the day it was taken and on the day it was voided, whatever its order.
CREATE VIEW sales_day_payment_shares AS
SELECT payment_id, order_id, day, method, staff, kind, 1 AS taken, amount AS taken_amount, 0 AS voided, 0 AS voided_amount, 0 AS odd
  FROM (SELECT *, COALESCE(odd_time OR typeof(method) <> 'text' OR typeof(staff) <> 'text'
                 OR typeof(kind) <> 'text' OR amount NOT BETWEEN -1099511627776 AND 1099511627776, 1) AS odd
        FROM (SELECT p.id AS payment_id, p.order_id AS order_id, (CAST(strftime('%s', p.recorded_at) AS INTEGER) + {shop_utc_offset_seconds} - ((CAST(strftime('%s', p.recorded_at) AS INTEGER) + {shop_utc_offset_seconds}) % 86400 + 86400) % 86400) / 86400 AS day,
                     p.method AS method, p.recorded_by AS staff, p.kind AS kind,
                     CAST(ROUND(p.amount * 100) AS INTEGER) AS amount, NOT (substr(p.recorded_at, 1, 10) IN (date(p.recorded_at, '-1 day'), date(p.recorded_at), date(p.recorded_at, '+1 day'))) AS odd_time
                FROM payments p WHERE CAST(strftime('%s', p.recorded_at) AS INTEGER) IS NOT NULL)) WHERE NOT odd
UNION ALL
SELECT payment_id, order_id, day, method, staff, kind, 0, 0, 1, amount, 0
  FROM (SELECT *, COALESCE(odd_time OR typeof(method) <> 'text' OR typeof(staff) <> 'text'
                 OR typeof(kind) <> 'text' OR amount NOT BETWEEN -1099511627776 AND 1099511627776, 1) AS odd
        FROM (SELECT p.id AS payment_id, p.order_id AS order_id, (CAST(strftime('%s', p.voided_at) AS INTEGER) + {shop_utc_offset_seconds} - ((CAST(strftime('%s', p.voided_at) AS INTEGER) + {shop_utc_offset_seconds}) % 86400 + 86400) % 86400) / 86400 AS day,
                     p.method AS method, p.recorded_by AS staff, p.kind AS kind,
                     CAST(ROUND(p.amount * 100) AS INTEGER) AS amount, NOT (substr(p.voided_at, 1, 10) IN (date(p.voided_at, '-1 day'), date(p.voided_at), date(p.voided_at, '+1 day'))) AS odd_time
                FROM payments p WHERE CAST(strftime('%s', p.voided_at) AS INTEGER) IS NOT NULL)) WHERE NOT odd
UNION ALL
SELECT payment_id, order_id, day, '', '', '', 0, 0, 0, 0, 1 FROM (SELECT *, COALESCE(odd_time OR typeof(method) <> 'text' OR typeof(staff) <> 'text'
                 OR typeof(kind) <> 'text' OR amount NOT BETWEEN -1099511627776 AND 1099511627776, 1) AS odd
        FROM (SELECT p.id AS payment_id, p.order_id AS order_id, (CAST(strftime('%s', p.recorded_at) AS INTEGER) + {shop_utc_offset_seconds} - ((CAST(strftime('%s', p.recorded_at) AS INTEGER) + {shop_utc_offset_seconds}) % 86400 + 86400) % 86400) / 86400 AS day,
                     p.method AS method, p.recorded_by AS staff, p.kind AS kind,
                     CAST(ROUND(p.amount * 100) AS INTEGER) AS amount, NOT (substr(p.recorded_at, 1, 10) IN (date(p.recorded_at, '-1 day'), date(p.recorded_at), date(p.recorded_at, '+1 day'))) AS odd_time
                FROM payments p WHERE CAST(strftime('%s', p.recorded_at) AS INTEGER) IS NOT NULL)) WHERE odd
UNION ALL
SELECT payment_id, order_id, day, '', '', '', 0, 0, 0, 0, 1 FROM (SELECT *, COALESCE(odd_time OR typeof(method) <> 'text' OR typeof(staff) <> 'text'
                 OR typeof(kind) <> 'text' OR amount NOT BETWEEN -1099511627776 AND 1099511627776, 1) AS odd
        FROM (SELECT p.id AS payment_id, p.order_id AS order_id, (CAST(strftime('%s', p.voided_at) AS INTEGER) + {shop_utc_offset_seconds} - ((CAST(strftime('%s', p.voided_at) AS INTEGER) + {shop_utc_offset_seconds}) % 86400 + 86400) % 86400) / 86400 AS day,
                     p.method AS method, p.recorded_by AS staff, p.kind AS kind,
                     CAST(ROUND(p.amount * 100) AS INTEGER) AS amount, NOT (substr(p.voided_at, 1, 10) IN (date(p.voided_at, '-1 day'), date(p.voided_at), date(p.voided_at, '+1 day'))) AS odd_time
                FROM payments p WHERE CAST(strftime('%s', p.voided_at) AS INTEGER) IS NOT NULL)) WHERE odd;

-- A payment counts unless its order is on file and in the trash: the summary leaves out only the
-- payments of the orders in the trash.
CREATE VIEW sales_day_payment_facts AS
SELECT * FROM sales_day_payment_shares s
 WHERE NOT EXISTS (SELECT 1 FROM orders t WHERE t.id = s.order_id AND t.trashed_at IS NOT NULL);

-- Each line keeps a copy of its order's received time; a line written before its order (foreign
-- keys off) was left without it when the order came. An order written now gives its lines the
-- copy, and the lines of the file that lack it get it here.
UPDATE order_items SET order_received_at = (SELECT o.received_at FROM orders o WHERE o.id = order_items.order_id)
 WHERE EXISTS (SELECT 1 FROM orders o WHERE o.id = order_items.order_id AND o.received_at IS NOT order_items.order_received_at);
CREATE TRIGGER order_received_copy_insert AFTER INSERT ON orders BEGIN
    UPDATE order_items SET order_received_at = new.received_at
     WHERE order_id = new.id AND order_received_at IS NOT new.received_at;
END;

INSERT INTO sales_day_orders (day, status, staff, orders, gross, discount, net, pieces, odd)
SELECT day, status, staff, SUM(orders), SUM(gross), SUM(discount), SUM(net), SUM(pieces), SUM(odd)
  FROM sales_day_order_facts GROUP BY day, status, staff;
INSERT INTO sales_day_lines (day, cancelled, service, lines, pieces, amount, odd)
SELECT day, cancelled, service, SUM(lines), SUM(pieces), SUM(amount), SUM(odd)
  FROM sales_day_line_facts GROUP BY day, cancelled, service;
INSERT INTO sales_day_payments (day, method, staff, kind, taken, taken_amount, voided, voided_amount, odd)
SELECT day, method, staff, kind, SUM(taken), SUM(taken_amount), SUM(voided), SUM(voided_amount), SUM(odd)
  FROM sales_day_payment_facts GROUP BY day, method, staff, kind;

-- Each change takes away what the rows it touches added before it and adds what they add after
-- it. An order's lines count only while it is on file and out of the trash, on its day and on
-- its side of cancelled, so the order's changes of those move its lines too; its payments count
-- unless it is in the trash. An order removed first takes its lines with it (those its removal
-- then removes, or leaves without an order, add nothing), and an order in the trash first gives
-- back its payments what they add without it: those its removal then removes take that away again.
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
