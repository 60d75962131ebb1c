// Rate-card batches on a real migrated database: phases, checks, audit rows and all-or-nothing.

#include <gtest/gtest.h>

#include "catalogue/catalogue_names.h"
#include "catalogue/catalogue_snapshot.h"
#include "catalogue/rate_card_save.h"
#include "catalogue_fixture.h"

namespace tavoline {
namespace {

using records::RateCardChanges;
using records::RateCardNewRow;
using records::RateCardPrice;
using records::RateCardRowEdit;

// Fixes the shirt's English name to "Shirt" so rename and clash tests start from a known value.
class RateCardSave : public testing::CatalogueDatabase {
  protected:
    void SetUp() override {
        CatalogueDatabase::SetUp();
        exec("UPDATE garments SET name_en='Shirt' WHERE id='g-shirt'");
    }
    std::string save(const RateCardChanges& changes) {
        auto saved = save_rate_card_changes(state_, session_, changes);
        return saved ? "saved" : saved.message();
    }
    // Returns name_en|name_mr|image_key|active, so back() is the active flag.
    std::string garment(const std::string& id) {
        return text(
            "SELECT name_en||'|'||name_mr||'|'||image_key||'|'||active AS v FROM garments "
            "WHERE id='" +
            id + "'");
    }
    // Returns price (or 'null')|configured|available|version; the version is the field after the
    // last '|'.
    std::string rate(const std::string& garment_id, const std::string& service_id) {
        return text(
            "SELECT ifnull(price_minor,'null')||'|'||configured||'|'||available||'|'||"
            "version AS v FROM garment_service_rates WHERE garment_id='" +
            garment_id + "' AND service_id='" + service_id + "'");
    }
    std::int64_t audit_count() { return count("SELECT COUNT(*) FROM counter_audit"); }
    // The ids are copied out of the rows before the writer is released.
    std::vector<std::string> ids(const std::string& table) {
        std::vector<std::string> list;
        auto rows = writer().query("SELECT id FROM " + table);
        for (const auto& row : *rows) list.push_back(*row.text("id"));
        release_writer();
        return list;
    }
};

// Names are trimmed and inner runs of whitespace collapse to one space. The limit counts
// characters, not bytes: 30 Devanagari letters of 3 bytes each (90 bytes) pass a 30-character
// limit. A name made only of spaces and the escaped whitespace characters is empty and refused.
TEST(CatalogueNames, NormalizingAndLimits) {
    struct Case {
        std::string name;
        const char* kind;
        std::size_t max;
        std::string expected;
    };
    const std::string devanagari30 = [] {
        std::string s;
        for (int i = 0; i < 30; ++i) s += "\xE0\xA4\x95";  // क
        return s;
    }();
    const Case cases[] = {
        {"  Silk   saree \t", "garment", 40, "Silk saree"},
        {std::string(40, 'a'), "garment", 40, std::string(40, 'a')},
        {std::string(41, 'a'), "garment", 40, "Give the garment a name of 1 to 40 characters."},
        {std::string(30, 'b'), "service", 30, std::string(30, 'b')},
        {std::string(31, 'b'), "service", 30, "Give the service a name of 1 to 30 characters."},
        {" \xC2\xA0\xE3\x80\x80 ", "service", 30, "Give the service a name of 1 to 30 characters."},
        {devanagari30, "service", 30, devanagari30},
    };
    for (const auto& c : cases) {
        auto name = normalize_catalogue_name(c.name, c.kind, c.max);
        EXPECT_EQ(name ? *name : name.message(), c.expected) << c.name;
    }
}

// An absent or empty picture falls back to the garment's own id ("g-1"). Lowercase keys with
// hyphens up to 40 characters pass. A 41st character, uppercase, an underscore, a space or the
// non-ASCII letter is refused.
TEST(CatalogueNames, PictureKeys) {
    const std::string refused = "Choose one of the pictures shown.";
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {std::nullopt, "g-1"},           {"", "g-1"},
        {"heavy-saree", "heavy-saree"},  {std::string(40, 'x'), std::string(40, 'x')},
        {std::string(41, 'x'), refused}, {"Shirt", refused},
        {"shirt_only", refused},         {"shirt only", refused},
        {"s\xC3\xA4ree", refused},
    };
    for (const auto& [picture, expected] : cases) {
        auto key = validate_picture_key(picture, "g-1");
        EXPECT_EQ(key ? *key : key.message(), expected) << picture.value_or("<none>");
    }
}

// The limit is 2000 entries per batch, counted across all lists. 2000 identical prices save, and
// each writes its own audit row. 1999 prices plus one garment and one service make 2001, which is
// refused whole: no audit row is added and the shirt stays active.
TEST_F(RateCardSave, TwoThousandEntriesPassAndOneMoreIsRefusedUntouched) {
    RateCardChanges changes;
    changes.prices.assign(2000, RateCardPrice{"g-shirt", "svc-wash", 1500});
    EXPECT_EQ(save(changes), "saved");
    EXPECT_EQ(audit_count(), 2000);
    changes.prices.pop_back();
    changes.garments.push_back({"g-shirt", std::nullopt, std::nullopt, true});
    changes.services.push_back({"svc-wash", "Washing", std::nullopt, false});
    EXPECT_EQ(save(changes), "Too many changes at once. Save in parts.");
    EXPECT_EQ(audit_count(), 2000);
    EXPECT_EQ(garment("g-shirt").back(), '1');
}

// The role check comes before any entry is looked at.
TEST_F(RateCardSave, StaffIsRefusedBeforeAnything) {
    sign_in_staff();
    RateCardChanges changes;
    changes.garments.push_back({"g-shirt", std::nullopt, std::nullopt, true});
    EXPECT_EQ(save(changes), "Administrator access is required to change the rate card.");
    EXPECT_EQ(audit_count(), 0);
}

// A rename whose normalized form equals the current name writes nothing and audits nothing. A
// case-only change counts as a change. A service rename is normalized and stored in both
// service_methods and services.
TEST_F(RateCardSave, RenamesNormalizeAndOnlyRealChangesAreWritten) {
    RateCardChanges same;
    same.garments.push_back({"g-shirt", "  Shirt ", std::nullopt, false});
    ASSERT_EQ(garment("g-shirt").substr(0, 6), "Shirt|");
    EXPECT_EQ(save(same), "saved");
    EXPECT_EQ(audit_count(), 0);

    RateCardChanges case_only;
    case_only.garments.push_back({"g-shirt", "SHIRT", std::nullopt, false});
    EXPECT_EQ(save(case_only), "saved");
    EXPECT_EQ(garment("g-shirt"), "SHIRT||" +
                                      text("SELECT image_key AS v FROM garments WHERE "
                                           "id='g-shirt'") +
                                      "|1");
    EXPECT_EQ(audit_rows(),
              "garment_renamed g-shirt {\"newName\":\"SHIRT\",\"oldName\":\"Shirt\"}");

    RateCardChanges service;
    service.services.push_back({"svc-iron", " Steam   press ", "shirt", false});
    EXPECT_EQ(save(service), "saved");
    EXPECT_EQ(text("SELECT m.name||'|'||s.name AS v FROM service_methods m JOIN services s "
                   "USING(id) WHERE id='svc-iron'"),
              "Steam press|Steam press");
}

// Name clashes ignore case: the uppercased trousers name is refused for jeans. A swap is refused
// because the first rename is checked against names as they stand. Two new garments that differ
// only in case clash with each other. No audit row is written.
TEST_F(RateCardSave, NameClashesFail) {
    std::string trousers = text("SELECT name_en AS v FROM garments WHERE id='g-trousers'");
    std::string upper = trousers;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    RateCardChanges clash;
    clash.garments.push_back({"g-jeans", upper, std::nullopt, false});
    EXPECT_EQ(save(clash), "A garment called " + upper + " already exists.");

    RateCardChanges swap;
    std::string jeans = text("SELECT name_en AS v FROM garments WHERE id='g-jeans'");
    swap.garments.push_back({"g-jeans", trousers, std::nullopt, false});
    swap.garments.push_back({"g-trousers", jeans, std::nullopt, false});
    EXPECT_EQ(save(swap), "A garment called " + trousers + " already exists.");

    RateCardChanges twice;
    twice.new_garments.push_back({"new:1", "Silk scarf", std::nullopt});
    twice.new_garments.push_back({"new:2", "silk SCARF", std::nullopt});
    EXPECT_EQ(save(twice), "A garment called silk SCARF already exists.");
    EXPECT_EQ(audit_count(), 0);
}

// A removal ignores the name and picture in the same edit: the name stays "Shirt", active becomes
// 0, and only garment_removed is audited. Unknown ids are refused even for a picture-only edit.
TEST_F(RateCardSave, RemovalIgnoresTheRestAndUnknownIdsFail) {
    RateCardChanges removal;
    removal.garments.push_back({"g-shirt", "Something else", "", true});
    EXPECT_EQ(save(removal), "saved");
    EXPECT_EQ(garment("g-shirt").substr(0, 6), "Shirt|");
    EXPECT_EQ(garment("g-shirt").back(), '0');
    EXPECT_EQ(audit_rows(), "garment_removed g-shirt {\"name\":\"Shirt\"}");
    // Removing again succeeds again.
    EXPECT_EQ(save(removal), "saved");

    RateCardChanges unknown_garment;
    unknown_garment.garments.push_back({"g-none", std::nullopt, std::nullopt, true});
    EXPECT_EQ(save(unknown_garment), "The garment was not found.");
    RateCardChanges unknown_service;
    unknown_service.services.push_back({"svc-none", "Name", std::nullopt, false});
    EXPECT_EQ(save(unknown_service), "The service was not found.");
    RateCardChanges unknown_picture;
    unknown_picture.garments.push_back({"g-none", std::nullopt, "shirt", false});
    EXPECT_EQ(save(unknown_picture), "The garment was not found.");
}

// An empty picture stores the garment's own id, while the audit row records the picture as given
// ("").
TEST_F(RateCardSave, PicturesStoreTheKeyOrTheGarmentsOwnId) {
    RateCardChanges changes;
    changes.garments.push_back({"g-shirt", std::nullopt, "", false});
    changes.garments.push_back({"g-jeans", std::nullopt, "jeans", false});
    EXPECT_EQ(save(changes), "saved");
    EXPECT_EQ(text("SELECT image_key AS v FROM garments WHERE id='g-shirt'"), "g-shirt");
    EXPECT_EQ(text("SELECT image_key AS v FROM garments WHERE id='g-jeans'"), "jeans");
    EXPECT_EQ(audit_rows(),
              "garment_picture_changed g-shirt {\"picture\":\"\"}; "
              "garment_picture_changed g-jeans {\"picture\":\"jeans\"}");
    RateCardChanges bad;
    bad.garments.push_back({"g-shirt", std::nullopt, "Shirt", false});
    EXPECT_EQ(save(bad), "Choose one of the pictures shown.");
}

// A new garment whose normalized name matches a removed one, ignoring case, revives it under its
// old id. It keeps name_en "Shirt", its Marathi name and its old wash rate. A price aimed at
// "new:1" lands on g-shirt, and the garment count stays 33.
TEST_F(RateCardSave, ARemovedGarmentComesBackUnderItsOldIdWithItsPrices) {
    exec("UPDATE garments SET name_mr='शर्ट' WHERE id='g-shirt'");
    std::string wash_before = rate("g-shirt", "svc-wash");
    RateCardChanges changes;
    changes.garments.push_back({"g-shirt", std::nullopt, std::nullopt, true});
    changes.new_garments.push_back({"new:1", "  shirt ", std::nullopt});
    changes.prices.push_back({"new:1", "svc-iron", 1200});
    auto saved = save_rate_card_changes(state_, session_, changes);
    ASSERT_TRUE(saved) << saved.message();
    // "Shirt|" is six characters, so the search from 6 finds the separator after the Marathi name
    // and the substring covers both names.
    EXPECT_EQ(garment("g-shirt").substr(0, garment("g-shirt").find('|', 6)), "Shirt|शर्ट");
    EXPECT_EQ(garment("g-shirt").back(), '1');
    EXPECT_EQ(rate("g-shirt", "svc-wash"), wash_before);
    EXPECT_EQ(rate("g-shirt", "svc-iron").substr(0, 9), "1200|1|1|");
    EXPECT_EQ(count("SELECT COUNT(*) FROM garments"), 33);
    EXPECT_EQ(text("SELECT group_concat(action||' '||entity_id,'; ') AS v FROM (SELECT * FROM "
                   "counter_audit ORDER BY rowid)"),
              "garment_removed g-shirt; garment_added g-shirt; rate_changed g-shirt|svc-iron");
    EXPECT_EQ(text("SELECT details_json AS v FROM counter_audit WHERE action='garment_added'"),
              "{\"name\":\"shirt\",\"picture\":null}");
}

// The new service id is "svc-custom-" plus 32 characters, and its key is "custom_" plus those same
// characters (substr(11) drops the prefix). The new garment id is "g-custom-" (9) plus 36
// characters, 45 in all. A picture on a new service is ignored. Prices that use refs resolve to
// the new ids.
TEST_F(RateCardSave, NewRowsGetRatesForEveryPairAndPricesFollowTheirRefs) {
    RateCardChanges changes;
    changes.new_services.push_back({"new:1", "Steam press", "ignored"});
    changes.new_garments.push_back({"new:2", "Silk scarf", "dupatta"});
    changes.prices.push_back({"new:2", "new:1", 4500});
    auto saved = save_rate_card_changes(state_, session_, changes);
    ASSERT_TRUE(saved) << saved.message();
    std::string service = text("SELECT id AS v FROM service_methods WHERE name='Steam press'");
    std::string key =
        text("SELECT service_key AS v FROM service_methods WHERE id='" + service + "'");
    EXPECT_EQ(service.size(), std::string("svc-custom-").size() + 32) << service;
    EXPECT_EQ(key, "custom_" + service.substr(11));
    EXPECT_EQ(
        text("SELECT origin_device_id||'|'||name AS v FROM services WHERE id='" + service + "'"),
        "counter|Steam press");
    std::string garment_id = text("SELECT id AS v FROM garments WHERE name_en='Silk scarf'");
    EXPECT_EQ(garment_id.rfind("g-custom-", 0), 0u);
    EXPECT_EQ(garment_id.size(), 45u);
    EXPECT_EQ(garment(garment_id), "Silk scarf||dupatta|1");
    EXPECT_EQ(text("SELECT category||'|'||billing_unit||'|'||garment_key AS v FROM garments "
                   "WHERE id='" +
                   garment_id + "'"),
              "custom|piece|" + garment_id);
    // One unpriced rate for each garment (removed ones too) and each service (the new one too).
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM garment_service_rates WHERE service_id='" + service + "'"), 34);
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM garment_service_rates WHERE garment_id='" + garment_id + "'"),
        6);
    // The priced rate is at version 2 while the untouched pairs stay unpriced at version 1.
    EXPECT_EQ(rate(garment_id, service), "4500|1|1|2");
    EXPECT_EQ(rate(garment_id, "svc-wash"), "null|0|0|1");
    // The reply shows the batch.
    EXPECT_NE(json_of(*saved).find("\"nameEn\":\"Silk scarf\""), std::string::npos);
    // The reply is the whole catalogue snapshot after the batch.
    EXPECT_EQ(json_of(*saved), json_of(*counter_get_catalogue(state_, session_)));
}

// Prices are in minor units: 1000000 passes, matching ₹10,000 in the message, and 1000001 is
// refused. The cases run in order, so the price is 0 before clearing. Clearing sets null,
// unconfigured and unavailable, and bumps the version by one. The audit uses "garment|service" as
// the entity id.
TEST_F(RateCardSave, PricesAndTheirLimits) {
    const std::pair<std::optional<std::int64_t>, std::string> cases[] = {
        {1000000, "saved"},
        {1000001, "A rate cannot be more than \u20B910,000. Check the amount."},
        {-1, "Rates cannot be negative."},
        {0, "saved"},
    };
    for (const auto& [price, expected] : cases) {
        RateCardChanges changes;
        changes.prices.push_back({"g-shirt", "svc-wash", price});
        EXPECT_EQ(save(changes), expected) << *price;
    }
    std::string before = rate("g-shirt", "svc-wash");
    RateCardChanges cleared;
    cleared.prices.push_back({"g-shirt", "svc-wash", std::nullopt});
    EXPECT_EQ(save(cleared), "saved");
    int version = std::stoi(before.substr(before.rfind('|') + 1));
    EXPECT_EQ(rate("g-shirt", "svc-wash"), "null|0|0|" + std::to_string(version + 1));
    EXPECT_EQ(text("SELECT details_json AS v FROM counter_audit ORDER BY rowid DESC LIMIT 1"),
              "{\"newAvailable\":false,\"newPrice\":null,\"oldAvailable\":true,\"oldPrice\":0,"
              "\"oldVersion\":" +
                  std::to_string(version) + "}");
    EXPECT_EQ(text("SELECT entity_type||' '||entity_id||' '||created_at AS v FROM counter_audit "
                   "ORDER BY rowid DESC LIMIT 1"),
              "rate g-shirt|svc-wash " + now_);

    RateCardChanges unknown;
    unknown.prices.push_back({"g-none", "svc-wash", 100});
    EXPECT_EQ(save(unknown), "Garment or service not found.");
}

// Shoes may never get a price for either ironing service, but clearing such a rate is allowed.
TEST_F(RateCardSave, ShoesAreNeverPricedForIroning) {
    for (const char* service : {"svc-iron", "svc-wash-iron"}) {
        RateCardChanges priced;
        priced.prices.push_back({"g-shoes", service, 100});
        EXPECT_EQ(save(priced), "Ironing services are unavailable for shoes.");
        RateCardChanges cleared;
        cleared.prices.push_back({"g-shoes", service, std::nullopt});
        EXPECT_EQ(save(cleared), "saved");
    }
}

// Removing every garment and service reports the service rule first. With one service left in
// place, the garment rule is reported. Neither refused batch writes anything.
TEST_F(RateCardSave, SomethingMustStayActiveServicesCountedFirst) {
    RateCardChanges changes;
    for (const auto& id : ids("garments")) changes.garments.push_back({id, {}, {}, true});
    for (const auto& id : ids("service_methods")) changes.services.push_back({id, {}, {}, true});
    EXPECT_EQ(save(changes), "Keep at least one service.");
    changes.services.pop_back();
    EXPECT_EQ(save(changes), "Keep at least one garment.");
    EXPECT_EQ(audit_count(), 0);
}

// A batch that fails on its last price leaves the snapshot byte-identical, with no audit rows and
// no new service. Without that entry, all seven changes apply, in the audit order shown below.
TEST_F(RateCardSave, AFailureAtTheLastEntryLeavesNothingBehind) {
    RateCardChanges changes;
    changes.services.push_back({"svc-iron", "Pressing", std::nullopt, false});
    changes.garments.push_back({"g-shirt", "Formal shirt", "shirt-only", false});
    changes.garments.push_back({"g-jeans", std::nullopt, std::nullopt, true});
    changes.new_services.push_back({"new:1", "Steam press", std::nullopt});
    changes.new_garments.push_back({"new:2", "Silk scarf", std::nullopt});
    changes.prices.push_back({"g-shirt", "svc-wash", 2000});
    changes.prices.push_back({"g-shoes", "svc-iron", 100});
    std::string before = json_of(*counter_get_catalogue(state_, session_));
    EXPECT_EQ(save(changes), "Ironing services are unavailable for shoes.");
    EXPECT_EQ(json_of(*counter_get_catalogue(state_, session_)), before);
    EXPECT_EQ(audit_count(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM services"), 5);

    // Without the bad entry every change lands, each with its own audit row, in phase order.
    changes.prices.pop_back();
    EXPECT_EQ(save(changes), "saved");
    EXPECT_EQ(text("SELECT group_concat(action,' ') AS v FROM (SELECT action FROM counter_audit "
                   "ORDER BY rowid)"),
              "service_renamed garment_renamed garment_picture_changed garment_removed "
              "service_added garment_added rate_changed");
    // Every audit row carries the signed-in administrator and the fixed clock time.
    EXPECT_EQ(count("SELECT COUNT(*) FROM counter_audit WHERE actor_id='admin-1' AND "
                    "created_at='" +
                    now_ + "'"),
              7);
}

}  // namespace
}  // namespace tavoline
