-- v18 sales day counts: the sales lists give the exact number of orders and of money movements of a
-- range of up to ten years with every page, and a deep page skips that many rows first. Counted row
-- by row, both grow with the file. Here each shop day keeps how many of its orders and movements a
-- list without filters shows, kept in step by triggers, so that a list adds up whole days and
-- counts only its edge days row by row.

-- A shop day is a day of the shop's clock (UTC+05:30), numbered from 1970-01-01. A row counts on
-- the day of the instant its stored time reads as. A stored time whose date text is more than a day
-- from that instant's UTC date (a day number, a bare time of day) is an odd time: a list that finds
-- one on its kept days counts row by row instead, since its date bounds may judge such a text
-- otherwise.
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

-- What each order and each payment adds to its days; the kept counts are the sums of these rows
-- by day. An order's rows depend on the order alone, a payment's on the payment and its order.
CREATE VIEW sales_day_facts AS
SELECT NULL AS payment_id, o.id AS order_id,
       (CAST(strftime('%s', o.received_at) AS INTEGER) + {shop_utc_offset_seconds} - ((CAST(strftime('%s', o.received_at) AS INTEGER) + {shop_utc_offset_seconds}) % 86400 + 86400) % 86400) / 86400 AS day,
       CASE WHEN o.trashed_at IS NULL AND o.status <> 'cancelled' AND substr(o.received_at, 1, 10) IN (date(o.received_at, '-1 day'), date(o.received_at), date(o.received_at, '+1 day'))
            THEN 1 ELSE 0 END AS live_orders,
       CASE WHEN o.trashed_at IS NULL AND o.status = 'cancelled' AND substr(o.received_at, 1, 10) IN (date(o.received_at, '-1 day'), date(o.received_at), date(o.received_at, '+1 day'))
            THEN 1 ELSE 0 END AS cancelled_orders,
       0 AS payments_taken, 0 AS payments_voided,
       CASE WHEN substr(o.received_at, 1, 10) IN (date(o.received_at, '-1 day'), date(o.received_at), date(o.received_at, '+1 day')) THEN 0 ELSE 1 END AS odd_times
  FROM orders o WHERE CAST(strftime('%s', o.received_at) AS INTEGER) IS NOT NULL
UNION ALL
SELECT p.id AS payment_id, p.order_id AS order_id,
       (CAST(strftime('%s', p.recorded_at) AS INTEGER) + {shop_utc_offset_seconds} - ((CAST(strftime('%s', p.recorded_at) AS INTEGER) + {shop_utc_offset_seconds}) % 86400 + 86400) % 86400) / 86400 AS day, 0 AS live_orders, 0 AS cancelled_orders,
       CASE WHEN substr(p.recorded_at, 1, 10) IN (date(p.recorded_at, '-1 day'), date(p.recorded_at), date(p.recorded_at, '+1 day')) AND EXISTS (SELECT 1 FROM orders o WHERE o.id = p.order_id AND o.trashed_at IS NULL) THEN 1 ELSE 0 END AS payments_taken,
       0 AS payments_voided,
       CASE WHEN NOT (substr(p.recorded_at, 1, 10) IN (date(p.recorded_at, '-1 day'), date(p.recorded_at), date(p.recorded_at, '+1 day'))) AND EXISTS (SELECT 1 FROM orders o WHERE o.id = p.order_id) THEN 1 ELSE 0 END AS odd_times
  FROM payments p WHERE CAST(strftime('%s', p.recorded_at) AS INTEGER) IS NOT NULL
UNION ALL
SELECT p.id AS payment_id, p.order_id AS order_id,
       (CAST(strftime('%s', p.voided_at) AS INTEGER) + {shop_utc_offset_seconds} - ((CAST(strftime('%s', p.voided_at) AS INTEGER) + {shop_utc_offset_seconds}) % 86400 + 86400) % 86400) / 86400 AS day, 0 AS live_orders, 0 AS cancelled_orders,
       0 AS payments_taken,
       CASE WHEN substr(p.voided_at, 1, 10) IN (date(p.voided_at, '-1 day'), date(p.voided_at), date(p.voided_at, '+1 day')) AND EXISTS (SELECT 1 FROM orders o WHERE o.id = p.order_id AND o.trashed_at IS NULL) THEN 1 ELSE 0 END AS payments_voided,
       CASE WHEN NOT (substr(p.voided_at, 1, 10) IN (date(p.voided_at, '-1 day'), date(p.voided_at), date(p.voided_at, '+1 day'))) AND EXISTS (SELECT 1 FROM orders o WHERE o.id = p.order_id) THEN 1 ELSE 0 END AS odd_times
  FROM payments p WHERE CAST(strftime('%s', p.voided_at) AS INTEGER) IS NOT NULL;

INSERT INTO sales_day_counts (day, live_orders, cancelled_orders, payments_taken, payments_voided, odd_times)
SELECT day, SUM(live_orders), SUM(cancelled_orders), SUM(payments_taken), SUM(payments_voided), SUM(odd_times) FROM sales_day_facts GROUP BY day;

-- Each change takes away what the rows it touches added before it and adds what they add after
-- it. An order's payments count only while it is on file and out of the trash, so the order's
-- changes recount them too; an order removed first takes its payments' counts with it, and the
-- payments its removal then removes (or leaves without an order) add nothing any more.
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

-- The sales screen's staff choices are the accounts that ever took an order or a payment: asked
-- account by account through these, instead of gathering the takers of every order and payment.
CREATE INDEX idx_orders_created_by ON orders(created_by);
CREATE INDEX idx_payments_recorded_by ON payments(recorded_by);
