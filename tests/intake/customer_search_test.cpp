/*
 * Checks counter_search_customers against six customers whose names include LIKE wildcards, a
 * case-only difference and an accented letter. ids() returns the found ids with trailing spaces,
 * or the failure message. The cases show that a one-letter query or a single digit finds nothing.
 * Extra spaces and case in names are ignored, % and _ match only themselves, and phone queries
 * match from the phone's start after dashes and spaces are dropped. Devanagari digits count as
 * digits, but a "+91" prefix is not removed.
 */
#include <gtest/gtest.h>

#include "intake/customer_search.h"
#include "intake_fixture.h"

namespace tavoline::testing {
namespace {

class CustomerSearch : public IntakeDatabase {
  protected:
    void SetUp() override {
        IntakeDatabase::SetUp();
        // Only c1 has an address, which the row-object test reads back.
        add_customer("c1", "Sunil Kumar", "9876543210", "2025-01-01T00:00:00.000Z", "MG Road");
        add_customer("c2", "RAJ", "9123456789");
        // If % or _ acted as wildcards, "a_b" would also find axb; the cases expect c3 and c4
        // alone.
        add_customer("c3", "a%b", "5000000000");
        add_customer("c4", "a_b", "0112345678");
        add_customer("c5", "axb", "9988776655");
        add_customer("c6", "Émile", "9000000000");
    }
    std::string ids(const std::string& query) {
        auto found = counter_search_customers(state_, session_, query);
        if (!found) return found.message();
        std::string list;
        // Each match is a JSON object, and its "id" field is read.
        for (const auto& match : *found) list += match["id"].get<std::string>() + " ";
        return list;
    }
};

TEST_F(CustomerSearch, NamesByKeyAndPhonesByTheirBeginning) {
    struct Case {
        std::string query;
        std::string ids;
    } cases[] = {
        {"Ra", "c2 "},
        {"R", ""},
        {"R   ", ""},
        {"  Sunil   KUMAR ", "c1 "},
        {"50%", "c3 "},
        {"a%b", "c3 "},
        {"a_b", "c4 "},
        {"98765", "c1 "},
        {"9-87 65", "c1 "},
        {"+91 98765", ""},
        {"01", "c4 "},
        {"9", ""},
        {"\u096f\u096e", "c1 "},  // Devanagari 9 and 8
        {"mile", "c6 "},
        {"émile", ""},
        // Through the text index, which finds a phone's digits anywhere and folds É with é: the
        // lookup's own rules still decide.
        {"765", ""},
        {"98765432", "c1 "},
        {"Émile", ""},
        {"NIL  kum", "c1 "},
    };
    for (const auto& c : cases) EXPECT_EQ(ids(c.query), c.ids) << c.query;
}

TEST_F(CustomerSearch, RowsAsObjectsAtMostTwenty) {
    auto found = counter_search_customers(state_, session_, "sunil");
    ASSERT_TRUE(found);
    EXPECT_EQ(json_of(*found),
              R"([{"address":"MG Road","id":"c1","name":"Sunil Kumar","phone":"9876543210"}])");
    // Twenty-five customers with the same name, so the result is capped at 20.
    for (int i = 0; i < 25; ++i) add_customer("same" + std::to_string(i), "Same Name", "9");
    EXPECT_EQ(counter_search_customers(state_, session_, "same name")->size(), 20u);
}

TEST_F(CustomerSearch, ATextLongerThanAnyNameIsRefused) {
    EXPECT_EQ(ids(std::string(101, 'a')), "Keep the search to 100 characters or fewer.");
    // A long run of % is refused by the same length check as plain text.
    EXPECT_EQ(ids(std::string(50'001, '%')), "Keep the search to 100 characters or fewer.");
    // The padding is trimmed before the length check, so 100 digits pass and match nobody.
    EXPECT_EQ(ids(" " + std::string(100, '9') + " "), "");
}

TEST_F(CustomerSearch, NeedsASignedInAccount) {
    // With no session, the search is refused before any lookup.
    session_.clear();
    EXPECT_EQ(ids("Ra"), "Log in before using the local counter.");
}

}  // namespace
}  // namespace tavoline::testing
