// The catalogue snapshot: raw rows as row objects, the same for every signed-in role.

#include <gtest/gtest.h>

#include "catalogue/catalogue_snapshot.h"
#include "catalogue_fixture.h"

namespace tavoline {
namespace {

// Gives the suite its own name over the shared fixture, which starts with the administrator signed
// in.
class CatalogueSnapshot : public testing::CatalogueDatabase {};

// 165 is 33 garments × 5 services: one rate row per pair, counted whether or not the garment is
// active or the rate priced.
TEST_F(CatalogueSnapshot, SeededCatalogueComesWhole) {
    auto snapshot = counter_get_catalogue(state_, session_);
    ASSERT_TRUE(snapshot) << snapshot.message();
    // Removed garments and unpriced rates are part of the snapshot.
    EXPECT_EQ(snapshot->garments.size(), 33u);
    EXPECT_EQ(snapshot->services.size(), 5u);
    EXPECT_EQ(snapshot->rates.size(), 165u);
    std::string json = json_of(*snapshot);
    // The top-level keys come in the order garments, services, rates.
    EXPECT_EQ(json.rfind("{\"garments\":[", 0), 0u);
    EXPECT_NE(json.find("],\"services\":["), std::string::npos);
    EXPECT_NE(json.find("],\"rates\":["), std::string::npos);
}

// Checks the shape of row objects. Keys come in byte order, flags come as integers 0 and 1, and a
// SQL NULL price comes as null.
TEST_F(CatalogueSnapshot, RowObjectsHaveByteOrderedKeysNumbersAndNulls) {
    exec("UPDATE garments SET active=0 WHERE id='g-shirt'");
    exec(
        "UPDATE garment_service_rates SET price_minor=NULL,configured=0,available=0 "
        "WHERE garment_id='g-shirt' AND service_id='svc-iron'");
    auto snapshot = counter_get_catalogue(state_, session_);
    ASSERT_TRUE(snapshot) << snapshot.message();
    const wire::Json* shirt = nullptr;
    for (const auto& garment : snapshot->garments) {
        if (garment["id"] == "g-shirt") shirt = &garment;
    }
    ASSERT_NE(shirt, nullptr);
    std::string shirt_json = json_of(*shirt);
    EXPECT_EQ(shirt_json.rfind("{\"active\":0,\"billingUnit\":\"piece\",\"category\":", 0), 0u)
        << shirt_json;
    EXPECT_NE(shirt_json.find("\"id\":\"g-shirt\",\"imageKey\":"), std::string::npos);
    bool found_rate = false;
    for (const auto& rate : snapshot->rates) {
        if (rate["garmentId"] == "g-shirt" && rate["serviceId"] == "svc-iron") {
            found_rate = true;
            // The version is read back from the reply itself, so the test does not pin its value.
            EXPECT_EQ(json_of(rate),
                      "{\"available\":0,\"configured\":0,\"garmentId\":\"g-shirt\","
                      "\"priceMinor\":null,\"serviceId\":\"svc-iron\",\"version\":" +
                          rate["version"].dump() + "}");
        }
    }
    EXPECT_TRUE(found_rate);
    EXPECT_EQ(json_of(snapshot->services.front()).rfind("{\"active\":1,\"id\":", 0), 0u);
}

// The snapshot does not depend on role: staff gets byte-identical JSON.
TEST_F(CatalogueSnapshot, StaffSeesTheSameSnapshot) {
    auto admin = counter_get_catalogue(state_, session_);
    sign_in_staff();
    auto staff = counter_get_catalogue(state_, session_);
    ASSERT_TRUE(admin && staff);
    EXPECT_EQ(json_of(*admin), json_of(*staff));
}

// When every service has the same sort_order, the names decide the order, ascending by byte
// comparison.
TEST_F(CatalogueSnapshot, ServicesOfOneSortOrderComeByName) {
    exec("UPDATE service_methods SET sort_order=1");
    auto snapshot = counter_get_catalogue(state_, session_);
    ASSERT_TRUE(snapshot);
    std::vector<std::string> names;
    for (const auto& service : snapshot->services) names.push_back(service["name"]);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << ::testing::PrintToString(names);
}

// An empty rates table still yields "rates":[] as the last key.
TEST_F(CatalogueSnapshot, EmptyTablesStillGiveAllThreeKeys) {
    exec("DELETE FROM garment_service_rates");
    auto snapshot = counter_get_catalogue(state_, session_);
    ASSERT_TRUE(snapshot);
    EXPECT_NE(json_of(*snapshot).find("\"rates\":[]}"), std::string::npos);
}

// The session check comes before the database check. Signed out, even an unopenable database gives
// the login message. Once signed in, the stored open_result message is returned as is.
TEST_F(CatalogueSnapshot, SignInComesBeforeTheDatabase) {
    clear_counter_session(session_);
    EXPECT_EQ(counter_get_catalogue(state_, session_).message(),
              "Log in before using the local counter.");
    DatabaseState unavailable;
    unavailable.open_result = std::string("The database could not be opened.");
    EXPECT_EQ(counter_get_catalogue(unavailable, session_).message(),
              "Log in before using the local counter.");
    ASSERT_TRUE(set_counter_session(session_, {"admin-1", Role::admin}));
    EXPECT_EQ(counter_get_catalogue(unavailable, session_).message(),
              "The database could not be opened.");
}

}  // namespace
}  // namespace tavoline
