/*
 * Checks the data steps of the schema migration. Each test gives migrate_from a starting version,
 * SQL that sets up rows at that version, and a check run on the migrated connection. The tests
 * cover owner-saved prices kept until a later card replaces them, a payment taken at reception
 * becoming an advance, and owner-added garments staying active with their rates. They also cover
 * wash prices moving to wash-only only for untouched items, and new pictures replacing only the
 * values that were shipped.
 */
#include <gtest/gtest.h>

#include "testing/migrated_file.h"
#include "testing/test_databases.h"

namespace tavoline::storage {
namespace {

using testing::integer;
using testing::migrate_from;

// Packs one rate into a string: price (or "none" when NULL), version, then the configured and
// available flags side by side. For example, "1000/v2/11" is price 1000, version 2, configured 1
// and available 1.
std::string rate(Connection& db, const char* garment, const char* service) {
    auto row = db.query_first(
        "SELECT coalesce(price_minor, 'none') || '/v' || version || '/' || configured || "
        "available AS r FROM garment_service_rates WHERE garment_id=? AND service_id=?",
        {garment, service});
    return *(*row)->text("r");
}

// An admin account, so the price updates that follow can record a1 as who saved them.
constexpr const char* kOwner =
    "INSERT INTO counter_accounts (id,full_name,pin_hash,pin_salt,role,created_at,updated_at) "
    "VALUES ('a1','Owner','h','s','admin','t','t');";

TEST(DataSteps, OwnerSavedPricesSurviveUntilTheNewCardReplacesThem) {
    // Starts at version 2, before step 3. The saved prices are set on the rows the starter data
    // left there.
    migrate_from(2,
                 std::string(kOwner) +
                     "UPDATE garment_service_rates SET price_minor=1200, updated_by='a1' "
                     "WHERE garment_id='g-shirt' AND service_id='svc-iron';"
                     "UPDATE garment_service_rates SET price_minor=2222, updated_by='a1' "
                     "WHERE garment_id='g-jeans' AND service_id='svc-wash';",
                 [](Connection& db) {
                     // Step 3 leaves the saved price; step 6's card replaces it (+1 version).
                     EXPECT_EQ(rate(db, "g-shirt", "svc-iron"), "1000/v2/11");
                     // A retired garment's saved price survives every step.
                     EXPECT_EQ(rate(db, "g-jeans", "svc-wash"), "2222/v1/11");
                     // A starter price nobody saved takes the step-3 list.
                     EXPECT_EQ(rate(db, "g-tshirt", "svc-wash"), "5000/v2/11");
                 });
}

// The version-3 rows use that version's tables (local_users). p1 is recorded at the order's
// reception time and p2 one second later; ordered by id, p1 becomes the advance and p2 a
// settlement.
TEST(DataSteps, APaymentTakenAtReceptionBecomesAnAdvance) {
    migrate_from(
        3,
        "INSERT INTO local_users VALUES ('u1','Asha','h','s','admin','t','t');"
        "INSERT INTO orders (id,order_number,customer_name,customer_phone,order_type,received_at,"
        "created_by,created_at,updated_at,origin_device_id) VALUES "
        "('o1','LA-1','Ravi','9876543210','piece','2024-01-01T10:00:00+00:00','u1','t','t','c');"
        "INSERT INTO payments (id,order_id,amount,method,recorded_at,recorded_by,created_at,"
        "updated_at,origin_device_id) VALUES "
        "('p1','o1',10,'cash','2024-01-01T10:00:00+00:00','u1','t','t','c'),"
        "('p2','o1',10,'cash','2024-01-01T10:00:01+00:00','u1','t','t','c');",
        [](Connection& db) {
            auto rows = db.query("SELECT kind FROM payments ORDER BY id");
            EXPECT_EQ(*(*rows)[0].text("kind"), "advance");
            EXPECT_EQ(*(*rows)[1].text("kind"), "settlement");
        });
}

TEST(DataSteps, OwnerAddedGarmentsStayOnTheCard) {
    migrate_from(5,
                 "INSERT INTO garments (id,garment_key,name_en,category,image_key,billing_unit) "
                 "VALUES ('g-own','own','Own item','custom','shirt','piece');",
                 [](Connection& db) {
                     // The custom garment stays active and ends with five rate rows.
                     EXPECT_EQ(integer(db, "SELECT active FROM garments WHERE id='g-own'"), 1);
                     EXPECT_EQ(integer(db,
                                       "SELECT COUNT(*) FROM garment_service_rates "
                                       "WHERE garment_id='g-own'"),
                               5);
                 });
}

// Two runs from version 7. Untouched shoes have their wash price moved to wash-only at version 2,
// and wash is cleared to none/00. Once the owner has marked wash unavailable, neither row changes:
// both stay at version 1 and wash keeps 15000 with available 0.
TEST(DataSteps, WashPricesOfNeverPressedItemsMoveToWashOnly) {
    migrate_from(7, "", [](Connection& db) {
        EXPECT_EQ(rate(db, "g-shoes", "svc-wash-only"), "15000/v2/11");
        EXPECT_EQ(rate(db, "g-shoes", "svc-wash"), "none/v2/00");
    });
    migrate_from(7,
                 "UPDATE garment_service_rates SET available=0 "
                 "WHERE garment_id='g-shoes' AND service_id='svc-wash';",
                 [](Connection& db) {
                     EXPECT_EQ(rate(db, "g-shoes", "svc-wash-only"), "none/v1/00");
                     EXPECT_EQ(rate(db, "g-shoes", "svc-wash"), "15000/v1/10");
                 });
}

// The owner renamed the shirt and changed the blouse's picture. The shirt keeps its name but gets
// the new shipped picture, while the blouse's own choice of picture survives.
TEST(DataSteps, NewPicturesReplaceOnlyTheShippedValues) {
    migrate_from(
        10,
        "UPDATE garments SET name_en='Shirt', name_mr='' WHERE id='g-shirt';"
        "UPDATE garments SET image_key='kurti' WHERE id='g-blouse';",
        [](Connection& db) {
            auto shirt =
                db.query_first("SELECT name_en, image_key FROM garments WHERE id='g-shirt'");
            EXPECT_EQ(*(*shirt)->text("name_en"), "Shirt");
            EXPECT_EQ(*(*shirt)->text("image_key"), "shirt-only");
            auto blouse = db.query_first("SELECT image_key FROM garments WHERE id='g-blouse'");
            EXPECT_EQ(*(*blouse)->text("image_key"), "kurti");
        });
}

}  // namespace
}  // namespace tavoline::storage
