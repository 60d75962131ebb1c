// Reading and saving the shop settings on a real database.

#include <gtest/gtest.h>

#include <functional>

#include "records/shop_settings_rows.h"
#include "session/session_checks.h"
#include "shop_settings/shop_settings_commands.h"
#include "shop_settings/shop_settings_rules.h"
#include "testing/counter_database.h"
#include "testing/json_helpers.h"

namespace tavoline {
namespace {

using records::ShopSettings;
using wire::testing::compact;

// Each test starts signed in as the administrator, with one staff account ready for role checks.
class ShopSettingsCommands : public testing::CounterDatabase {
  protected:
    void SetUp() override {
        CounterDatabase::SetUp();
        add_account("admin-1", "Asha", "admin");
        add_account("staff-1", "Bina", "staff");
        ASSERT_TRUE(set_counter_session(session_, {"admin-1", Role::admin}));
    }
    // A failed read records a test failure and returns default settings, so the rest of the test
    // still runs and fails on values instead of crashing.
    ShopSettings current() {
        auto read = counter_get_shop_settings(state_, session_);
        EXPECT_TRUE(read) << read.message();
        return read ? *read : ShopSettings{};
    }
    // Returns "saved" or the refusal text, so expected messages compare directly.
    std::string save(const ShopSettings& settings) {
        auto saved = counter_save_shop_settings(state_, session_, settings);
        return saved ? "saved" : saved.message();
    }
    // Joins every row as key=value@updated_at in key order. One comparison then catches any
    // changed value, rewritten timestamp, added row or removed row.
    std::string settings_rows() {
        return text(
            "SELECT group_concat(key||'='||value||'@'||updated_at,'; ') AS v FROM (SELECT * FROM "
            "app_settings ORDER BY key)");
    }
    // Flattens every audit row to actor, action, entity, details and time, joined by "; ".
    std::string audit() {
        return text(
            "SELECT group_concat(actor_id||' '||action||' '||entity_type||' '||entity_id||' '||"
            "details_json||' '||created_at,'; ') AS v FROM counter_audit");
    }
    FixedClock clock_{SystemTime(std::chrono::sys_days(std::chrono::year{2026} / 10 / 17))};
    // The time text the tests expect in updated_at and created_at, matching the fixed clock.
    const std::string now_ = "2026-10-17T00:00:00+00:00";
};

// Saving the settings exactly as read must return them unchanged, leave every row and timestamp
// alone, and write no audit row.
TEST_F(ShopSettingsCommands, SavingWhatWasReadChangesNothing) {
    const std::string rows_before = settings_rows();
    ShopSettings read = current();
    EXPECT_EQ(read.shop_name, "Tavoline");
    EXPECT_EQ(read.receipt_footer, "Thank you for choosing us.");
    auto saved = counter_save_shop_settings(state_, session_, read);
    ASSERT_TRUE(saved) << saved.message();
    EXPECT_EQ(*saved, read);
    EXPECT_EQ(settings_rows(), rows_before);
    EXPECT_EQ(count("SELECT COUNT(*) FROM counter_audit"), 0);
}

// Only the two edited keys are written and audited. The name is stored trimmed, and the tag line,
// absent before, shows an old value of empty text.
TEST_F(ShopSettingsCommands, OnlyChangedRowsAreWrittenAndAudited) {
    ShopSettings settings = current();
    settings.shop_name = "  Tavoline Dry Clean ";
    settings.tag_line = "Fresh every day";
    ASSERT_EQ(save(settings), "saved");
    EXPECT_EQ(text("SELECT value||'@'||updated_at AS v FROM app_settings WHERE key='shop_name'"),
              "Tavoline Dry Clean@" + now_);
    EXPECT_EQ(text("SELECT value||'@'||updated_at AS v FROM app_settings WHERE key='tag_line'"),
              "Fresh every day@" + now_);
    EXPECT_EQ(audit(),
              "admin-1 shop_settings_changed shop_settings shop "
              R"({"changes":{"shop_name":{"new":"Tavoline Dry Clean","old":"Tavoline"},)"
              R"("tag_line":{"new":"Fresh every day","old":""}}} )" +
                  now_);
    // Still absent: 30.0 is what the missing row reads as.
    EXPECT_EQ(count("SELECT COUNT(*) FROM app_settings WHERE key='tag_length_mm'"), 0);

    // The length is held in tenths of a millimetre: 525 is stored as "52.5". The audit's old value
    // "30.0" is what the missing row read as.
    settings.tag_length_tenths = 525;
    ASSERT_EQ(save(settings), "saved");
    EXPECT_EQ(text("SELECT value AS v FROM app_settings WHERE key='tag_length_mm'"), "52.5");
    EXPECT_NE(audit().find(R"({"changes":{"tag_length_mm":{"new":"52.5","old":"30.0"}}})"),
              std::string::npos);
}

// The name is stored padded with spaces, and there is an extra row with an old timestamp. Reading
// returns values that compare equal when saved back, so neither row is rewritten and nothing is
// audited.
TEST_F(ShopSettingsCommands, ComparesWithTheStoredValuesAsTheyRead) {
    exec(
        "INSERT INTO app_settings(key,value,updated_at) VALUES('print_ready_by','1','old');"
        "UPDATE app_settings SET value='  Tavoline  ' WHERE key='shop_name'");
    ASSERT_EQ(save(current()), "saved");
    EXPECT_EQ(text("SELECT value||'@'||updated_at AS v FROM app_settings WHERE "
                   "key='print_ready_by'"),
              "1@old");
    EXPECT_EQ(text("SELECT value AS v FROM app_settings WHERE key='shop_name'"), "  Tavoline  ");
    EXPECT_EQ(count("SELECT COUNT(*) FROM counter_audit"), 0);
}

// Staff can read, but the save is refused with the shop-settings phrase and the name stays as it
// was.
TEST_F(ShopSettingsCommands, StaffMayReadButNotSave) {
    ASSERT_TRUE(set_counter_session(session_, {"staff-1", Role::staff}));
    ShopSettings settings = current();
    settings.shop_name = "Elsewhere";
    EXPECT_EQ(save(settings), "Administrator access is required to change the shop settings.");
    EXPECT_EQ(current().shop_name, "Tavoline");

    ASSERT_TRUE(set_counter_session(session_, {"admin-1", Role::admin}));
    // Demoted while signed in: the session reads the role as stored now.
    exec("UPDATE counter_accounts SET role='staff' WHERE id='admin-1'");
    EXPECT_EQ(save(settings), "Administrator access is required to change the shop settings.");
    EXPECT_EQ(current().shop_name, "Tavoline");

    // A fresh session with nobody signed in is refused even the read.
    CounterSession nobody;
    auto read = counter_get_shop_settings(state_, nobody);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.message(), "Log in before using the local counter.");
}

// The trigger makes every audit insert fail. Settings and audit are written together, so every
// settings row must come back unchanged, timestamps included.
TEST_F(ShopSettingsCommands, AFailedAuditLeavesEveryRowAsItWas) {
    const std::string rows_before = settings_rows();
    exec(
        "CREATE TRIGGER refuse_audit BEFORE INSERT ON counter_audit BEGIN SELECT "
        "RAISE(ABORT, 'audit refused'); END");
    ShopSettings settings = current();
    settings.shop_name = "Elsewhere";
    settings.print_shop_phone = false;
    EXPECT_EQ(save(settings), "Local counter database error: audit refused");
    EXPECT_EQ(settings_rows(), rows_before);
}

// Two values are bad: an empty name and 29.9 mm. Only the tag length message comes back, and
// nothing is audited.
TEST_F(ShopSettingsCommands, RefusedValuesWriteNothing) {
    ShopSettings settings = current();
    settings.shop_name = "";
    settings.tag_length_tenths = 299;
    EXPECT_EQ(save(settings), "Tag cut length must be between 30 and 200 mm.");
    EXPECT_EQ(count("SELECT COUNT(*) FROM counter_audit"), 0);
}

// Each case starts from the defaults an empty row set gives and breaks one rule. The first breaks
// two, to show that the tag length check runs before the name check.
TEST(ShopSettingsRules, FirstBrokenRuleAnswers) {
    struct Case {
        const char* what;
        std::function<void(ShopSettings&)> change;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"tag length 200.1 before an empty name",
         [](ShopSettings& s) {
             s.tag_length_tenths = 2001;
             s.shop_name = "";
         },
         "Tag cut length must be between 30 and 200 mm."},
        {"blank name", [](ShopSettings& s) { s.shop_name = "   "; }, "Enter the shop name."},
        {"line break inside", [](ShopSettings& s) { s.shop_name = "Tavo\nline"; },
         "Shop name cannot contain line breaks or control characters."},
        {"61 characters", [](ShopSettings& s) { s.shop_name = std::string(61, 'x'); },
         "Shop name must be 60 characters or fewer."},
        {"phone of 21", [](ShopSettings& s) { s.shop_phone = std::string(21, '9'); },
         "Phone must be 20 characters or fewer."},
        {"tab in the footer", [](ShopSettings& s) { s.receipt_footer = "\tThanks"; },
         "Bill footer / terms cannot contain control characters."},
        {"footer of 601", [](ShopSettings& s) { s.receipt_footer = std::string(601, 'f'); },
         "Bill footer / terms must be 600 characters or fewer."},
        {"message with a control", [](ShopSettings& s) { s.receipt_message = "Hello\u0085there"; },
         "Message line cannot contain line breaks or control characters."},
        {"prefix with a hyphen", [](ShopSettings& s) { s.order_prefix = "L-A"; },
         "The bill number prefix must be 1 to 6 letters or digits."},
        {"tag line of 41", [](ShopSettings& s) { s.tag_line = std::string(41, 't'); },
         "Tag line must be 40 characters or fewer."},
    };
    for (const auto& c : cases) {
        ShopSettings settings = records::shop_settings_from_rows({});
        c.change(settings);
        auto valid = validate_shop_settings(settings);
        EXPECT_EQ(valid ? "valid" : valid.message(), c.message) << c.what;
    }
}

// Validation returns a normalised copy rather than only a verdict.
TEST(ShopSettingsRules, NormalForms) {
    ShopSettings settings = records::shop_settings_from_rows({});
    settings.shop_name = std::string(60, 'a') + "\n";  // 60 characters once trimmed
    settings.shop_address = "\u0928\u0935\u0940 \u092a\u0947\u0920";
    // Expected footer: CR LF and lone CR become LF, each line is trimmed, leading and trailing
    // blank lines are dropped, and the single blank line inside is kept.
    settings.receipt_footer = "\r\n  Thanks  \r\n\r\n visit again \rCome back\n\n";
    // The prefix is trimmed and upper-cased: " ab12 " becomes "AB12".
    settings.order_prefix = " ab12 ";
    auto valid = validate_shop_settings(settings);
    ASSERT_TRUE(valid) << valid.message();
    EXPECT_EQ(valid->shop_name, std::string(60, 'a'));
    EXPECT_EQ(valid->receipt_footer, "Thanks\n\nvisit again\nCome back");
    EXPECT_EQ(valid->order_prefix, "AB12");
    settings.shop_name = std::string(60, 'a') + "\u0905";  // 61 characters, Devanagari last
    // Refused because the limit counts characters. The added letter makes 61, though it takes
    // three bytes in UTF-8.
    EXPECT_FALSE(validate_shop_settings(settings));
}

}  // namespace
}  // namespace tavoline
