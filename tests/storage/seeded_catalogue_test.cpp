/*
 * Checks the catalogue that a fresh database holds once migrate_database has run. It covers the
 * counts of garments, services and rates, the five services in order, and each active garment with
 * its prices and pictures. It also covers the prices that retired garments keep, the quoted stored
 * name of the rebuilt service table, and which service keys that table accepts. The fixture
 * migrates a new file through a writable pool in SetUp and keeps one leased connection for the
 * whole test, and every query goes through it.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "storage/migration.h"
#include "testing/temp_folder.h"
#include "testing/test_databases.h"

namespace tavoline::storage {
namespace {

using testing::integer;
using testing::TempFolder;
using testing::writable_pool;

class SeededCatalogue : public ::testing::Test {
  protected:
    // A fatal failure in SetUp keeps the test body from running, so db() is only reached once the
    // migration and the lease have both succeeded.
    void SetUp() override {
        pool_ = writable_pool(folder_ / "catalogue.db");
        ASSERT_TRUE(migrate_database(*pool_, false));
        auto lease = pool_->acquire();
        ASSERT_TRUE(lease);
        // The lease is moved onto the heap so it outlives SetUp; the connection stays taken from
        // the pool until the fixture is destroyed.
        lease_ = std::make_unique<PooledConnection>(std::move(*lease));
    }
    Connection& db() { return lease_->get(); }

    // Offered prices of a garment by service id; a service not offered is left out.
    std::map<std::string, std::int64_t> prices(const std::string& garment) {
        // A map keyed by service id makes the comparison independent of row order. Rows not both
        // configured and available are skipped, and rows is dereferenced on the assumption that
        // the query succeeds.
        std::map<std::string, std::int64_t> offered;
        auto rows = db().query(
            "SELECT service_id, price_minor FROM garment_service_rates "
            "WHERE garment_id=? AND configured=1 AND available=1",
            {garment});
        for (const auto& row : *rows)
            offered[*row.text("service_id")] = *row.integer("price_minor");
        return offered;
    }

    // Members are destroyed in reverse order, so lease_ gives back its connection and pool_ goes
    // before folder_ removes the folder holding the file.
    TempFolder folder_;
    std::shared_ptr<ConnectionPool> pool_;
    std::unique_ptr<PooledConnection> lease_;
};

TEST_F(SeededCatalogue, HoldsTheCountsOfANewDatabase) {
    // 165 is 33 garments times 5 services. Of the 93 offered rates, 37 belong to the 19 active
    // garments, which is the number of prices listed in the active-card test (4 for the shirt, 3
    // for the saree, and so on). The other 56 belong to the 14 retired garments.
    EXPECT_EQ(integer(db(), "SELECT COUNT(*) FROM garments"), 33);
    EXPECT_EQ(integer(db(), "SELECT COUNT(*) FROM garments WHERE active=1"), 19);
    EXPECT_EQ(integer(db(), "SELECT COUNT(*) FROM service_methods"), 5);
    EXPECT_EQ(integer(db(), "SELECT COUNT(*) FROM garment_service_rates"), 165);
    EXPECT_EQ(integer(db(),
                      "SELECT COUNT(*) FROM garment_service_rates "
                      "WHERE configured=1 AND available=1"),
              93);
    EXPECT_EQ(integer(db(),
                      "SELECT COUNT(*) FROM garment_service_rates r JOIN garments g "
                      "ON g.id=r.garment_id WHERE g.active=1 AND configured=1 AND available=1"),
              37);
    EXPECT_EQ(integer(db(), "SELECT COUNT(*) FROM app_settings"), 9);
    EXPECT_EQ(integer(db(), "SELECT COUNT(*) FROM counter_accounts"), 0);
}

TEST_F(SeededCatalogue, ListsTheFiveServicesInTheirOrder) {
    auto rows = db().query("SELECT id, service_key, name FROM service_methods ORDER BY sort_order");
    std::vector<std::string> listed;
    // Each service is compared as id|service_key|name. Key and display name need not agree:
    // wash_iron is shown as Starch.
    for (const auto& row : *rows) {
        listed.push_back(*row.text("id") + "|" + *row.text("service_key") + "|" +
                         *row.text("name"));
    }
    EXPECT_EQ(listed, (std::vector<std::string>{
                          "svc-iron|iron|Iron",
                          "svc-wash-only|wash_only|Wash only",
                          "svc-wash|wash|Wash + Press",
                          "svc-dry-clean|dry_clean|Dry Clean",
                          "svc-wash-iron|wash_iron|Starch",
                      }));
    // A service whose name differs between services and service_methods drops out of this join and
    // lowers the count below 5.
    EXPECT_EQ(integer(db(),
                      "SELECT COUNT(*) FROM services s JOIN service_methods m "
                      "ON m.id=s.id AND m.name=s.name"),
              5);
}

TEST_F(SeededCatalogue, ShowsTheActiveCardWithItsPricesAndPictures) {
    struct Garment {
        const char* id;
        int sort_order;
        const char* name_en;
        const char* image_key;
        const char* billing_unit;
        std::map<std::string, std::int64_t> prices;
    };
    // The expected card, in sort_order. Each price map lists price_minor values of offered rates
    // only, so a service missing from a map must not be offered for that garment.
    const std::vector<Garment> card = {
        {"g-shirt",
         10,
         "Shirt / T-shirt",
         "shirt-only",
         "piece",
         {{"svc-iron", 1000},
          {"svc-wash", 3000},
          {"svc-dry-clean", 4000},
          {"svc-wash-iron", 5000}}},
        {"g-saree",
         20,
         "Saree",
         "saree",
         "piece",
         {{"svc-iron", 5000}, {"svc-dry-clean", 17000}, {"svc-wash-iron", 25000}}},
        {"g-heavy-saree",
         30,
         "Heavy Saree",
         "heavy-saree",
         "piece",
         {{"svc-iron", 8000}, {"svc-dry-clean", 28000}}},
        {"g-coat",
         40,
         "Blazer (Coat)",
         "coat",
         "piece",
         {{"svc-iron", 5000}, {"svc-dry-clean", 20000}}},
        {"g-bedsheet-single",
         50,
         "Single Bedsheet",
         "bedsheet-single-folded",
         "piece",
         {{"svc-wash", 10000}, {"svc-dry-clean", 10000}}},
        {"g-bedsheet-double",
         60,
         "Double Bedsheet",
         "bedsheet-double-folded",
         "piece",
         {{"svc-wash", 15000}, {"svc-dry-clean", 15000}}},
        {"g-blanket-single",
         70,
         "Blanket single",
         "blanket-single",
         "piece",
         {{"svc-wash-only", 20000}, {"svc-dry-clean", 20000}}},
        {"g-blanket-double",
         80,
         "Blanket double",
         "blanket-double",
         "piece",
         {{"svc-wash-only", 25000}, {"svc-dry-clean", 25000}}},
        {"g-footmat-small",
         90,
         "Footmat (small)",
         "footmat",
         "piece",
         {{"svc-wash-only", 5000}, {"svc-dry-clean", 5000}}},
        {"g-footmat-large",
         100,
         "Footmat (large)",
         "footmat",
         "piece",
         {{"svc-wash-only", 10000}, {"svc-dry-clean", 10000}}},
        {"g-shoes", 120, "Shoe washing", "shoes", "pair", {{"svc-wash-only", 15000}}},
        {"g-curtain-kg",
         130,
         "Curtain per kg (qty = kg)",
         "window-curtain",
         "piece",
         {{"svc-wash-only", 25000}}},
        {"g-blouse",
         140,
         "Blouse",
         "saree-blouse",
         "piece",
         {{"svc-iron", 1000}, {"svc-wash", 4000}}},
        {"g-work", 150, "Work", "blouse", "piece", {{"svc-iron", 2500}, {"svc-wash", 8000}}},
        {"g-sweater",
         160,
         "Hoodie / Sweater",
         "sweater",
         "piece",
         {{"svc-wash", 10000}, {"svc-dry-clean", 10000}}},
        {"g-dhoti",
         170,
         "Dhotar",
         "dhoti",
         "piece",
         {{"svc-iron", 4000}, {"svc-wash", 12000}, {"svc-dry-clean", 12000}}},
        {"g-lehenga-normal",
         180,
         "Lehenga 3 pc (normal)",
         "lehenga-cotton",
         "piece",
         {{"svc-dry-clean", 50000}}},
        {"g-lehenga-medium",
         190,
         "Lehenga 3 pc (medium)",
         "lehenga",
         "piece",
         {{"svc-dry-clean", 60000}}},
        {"g-lehenga-heavy",
         200,
         "Lehenga 3 pc (heavy)",
         "lehenga-heavy",
         "piece",
         {{"svc-dry-clean", 70000}}},
    };
    auto rows = db().query(
        "SELECT id, sort_order, name_en, name_mr, image_key, billing_unit FROM garments "
        "WHERE active=1 ORDER BY sort_order");
    // A fatal check on the size keeps the indexing below within the rows returned.
    ASSERT_EQ(rows->size(), card.size());
    for (std::size_t i = 0; i < card.size(); ++i) {
        const auto& row = (*rows)[i];
        SCOPED_TRACE(card[i].id);
        EXPECT_EQ(*row.text("id"), card[i].id);
        EXPECT_EQ(*row.integer("sort_order"), card[i].sort_order);
        EXPECT_EQ(*row.text("name_en"), card[i].name_en);
        EXPECT_EQ(*row.text("image_key"), card[i].image_key);
        EXPECT_EQ(*row.text("billing_unit"), card[i].billing_unit);
        EXPECT_EQ(prices(card[i].id), card[i].prices);
    }
    // name_mr is read for every active row but checked only for the shirt.
    auto shirt = db().query_first("SELECT name_mr FROM garments WHERE id='g-shirt'");
    EXPECT_EQ(*(*shirt)->text("name_mr"), "शर्ट / टी-शर्ट");
}

TEST_F(SeededCatalogue, RetiredGarmentsKeepTheStepThreePrices) {
    std::map<std::string, std::int64_t> jeans = {
        {"svc-wash", 5000}, {"svc-iron", 1000}, {"svc-wash-iron", 6000}, {"svc-dry-clean", 5000}};
    EXPECT_EQ(prices("g-jeans"), jeans);
    std::map<std::string, std::int64_t> kurta_pyjama = {{"svc-wash", 15000},
                                                        {"svc-iron", 2000},
                                                        {"svc-wash-iron", 17000},
                                                        {"svc-dry-clean", 15000}};
    EXPECT_EQ(prices("g-kurta-pyjama"), kurta_pyjama);
    auto pictures = db().query(
        "SELECT id, image_key FROM garments WHERE id IN ('g-tshirt','g-jacket','g-kurta-pyjama') "
        "ORDER BY id");
    // ORDER BY id sorts g-jacket, g-kurta-pyjama, g-tshirt, so the three indexes read the jacket,
    // the kurta pyjama and the t-shirt in that order.
    EXPECT_EQ(*(*pictures)[0].text("image_key"), "zip-jacket");
    EXPECT_EQ(*(*pictures)[1].text("image_key"), "kurta-pyjama");
    EXPECT_EQ(*(*pictures)[2].text("image_key"), "polo-tshirt");
}

TEST_F(SeededCatalogue, RebuiltServiceTableIsStoredUnderAQuotedName) {
    // rfind(prefix, 0) == 0 is a starts-with test: service_methods is stored under a quoted name
    // and order_day_sequences under a bare one. The contract cases that swap these forms expect an
    // incompatible definition.
    auto sql = db().query_first("SELECT sql FROM sqlite_master WHERE name='service_methods'");
    EXPECT_EQ(sql->value().text("sql")->rfind("CREATE TABLE \"service_methods\"", 0), 0u);
    auto other = db().query_first("SELECT sql FROM sqlite_master WHERE name='order_day_sequences'");
    EXPECT_EQ(other->value().text("sql")->rfind("CREATE TABLE order_day_sequences", 0), 0u);
}

TEST_F(SeededCatalogue, ServiceKeysFollowTheOpenRule) {
    struct Case {
        std::string key;
        bool accepted;
    };
    // Lower-case letters, digits, underscores and hyphens pass; capitals, blanks and the empty key
    // fail. 60 characters is the longest key accepted, and 61 is refused.
    const Case cases[] = {
        {"starch_2-x", true}, {std::string(60, 'a'), true},
        {"Capital", false},   {"with blank", false},
        {"", false},          {std::string(61, 'a'), false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Each insert gets its own id, so a refusal comes from the key rule and not from a
        // repeated id.
        std::string id = "svc-test-" + std::to_string(n++);
        auto inserted = db().execute(
            "INSERT INTO service_methods(id,service_key,name) VALUES (?,?,'Test')", {id, c.key});
        EXPECT_EQ(inserted.ok(), c.accepted);
    }
}

}  // namespace
}  // namespace tavoline::storage
