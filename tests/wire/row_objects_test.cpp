// Row objects, and the discount-rule and setting rows, read from real statements so that the
// declared types and storage classes are SQLite's own.

#include <gtest/gtest.h>

#include "catalogue/catalogue_records.h"
#include "records/shop_settings_rows.h"
#include "testing/temp_folder.h"
#include "testing/test_databases.h"
#include "wire/reply_encoder.h"
#include "wire/row_lists.h"
#include "wire/row_objects.h"

namespace tavoline::wire {
namespace {

// Each test opens a pool on a file in a temporary folder and holds one leased connection. It
// creates `people` with two rows: the first matches the declared types, the second mostly does
// not.
class RowObjects : public ::testing::Test {
  protected:
    void SetUp() override {
        pool_ = testing::writable_pool(folder_ / "rows.db");
        ASSERT_TRUE(pool_);
        auto lease = pool_->acquire();
        ASSERT_TRUE(lease) << lease.message();
        // The lease lives in an optional so it can be placed after the acquire succeeds.
        lease_.emplace(std::move(*lease));
        testing::exec(db(),
                      "CREATE TABLE people(id TEXT, name VARCHAR(40), phone TEXT, address CLOB, "
                      "visits INTEGER, score REAL, flag BOOLEAN);"
                      "INSERT INTO people VALUES('c-1','Ravi','98',NULL,3,1.5,1);"
                      "INSERT INTO people VALUES(7,x'00','98','a',2.5,2,'yes');");
    }
    storage::Connection& db() { return lease_->get(); }
    // A failed query records a test failure and returns no rows, so the test goes on instead of
    // stopping here.
    std::vector<storage::Row> rows(const std::string& sql) {
        auto result = db().query(sql);
        EXPECT_TRUE(result) << result.message();
        return result ? std::move(*result) : std::vector<storage::Row>{};
    }

    // Members are destroyed in reverse order: the lease first, then the pool, then the folder. So
    // the database file is closed before the folder goes.
    testing::TempFolder folder_;
    std::shared_ptr<storage::ConnectionPool> pool_;
    std::optional<storage::PooledConnection> lease_;
};

// Keys come out in byte order. Values follow the declared column type: text types give text, and
// the others give only integers. That is why the REAL column's 1.5 becomes null. The computed
// `nextVisit` has no declared type and carries the integer 4.
TEST_F(RowObjects, KeysInByteOrderValuesByDeclaredType) {
    auto objects = collect_row_objects(
        rows("SELECT id,name,phone,address,visits,score,flag,visits+1 AS nextVisit FROM people "
             "ORDER BY rowid"));
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(encode_reply(objects[0]).text,
              "{\"address\":null,\"flag\":1,\"id\":\"c-1\",\"name\":\"Ravi\",\"nextVisit\":4,"
              "\"phone\":\"98\",\"score\":null,\"visits\":3}");
    // A value that does not suit its column becomes null instead of failing the read (the 7 was
    // stored as text by the column's affinity; the blob, the reals and 'yes' do not suit).
    EXPECT_EQ(encode_reply(objects[1]).text,
              "{\"address\":\"a\",\"flag\":null,\"id\":\"7\",\"name\":null,\"nextVisit\":null,"
              "\"phone\":\"98\",\"score\":null,\"visits\":null}");
}

TEST_F(RowObjects, TheLaterColumnOfOneNameWins) {
    // Of two columns with one name, the later column's value replaces the earlier one. No rows
    // gives "[]".
    auto objects = collect_row_objects(rows("SELECT name AS x, visits AS x FROM people LIMIT 1"));
    EXPECT_EQ(encode_reply(objects).text, "[{\"x\":3}]");
    EXPECT_EQ(encode_reply(collect_row_objects({})).text, "[]");
}

// decode_discount_rule_row reads percent_bp as an integer and keeps the empty label. It treats
// only 1 as active, so 2 gives false. In the third read, both percent_bp (12.5) and label (3) do
// not suit. The failure names percent_bp, the first of them, and carries the database error
// prefix.
TEST_F(RowObjects, DiscountRowsFailOnTheFirstUnreadableColumn) {
    const char* columns =
        "SELECT 'd-1' AS id,'all' AS scope,NULL AS customer_id,NULL AS customer_name,"
        "NULL AS customer_phone,";
    auto good =
        collect_rows(rows(std::string(columns) + "1250 AS percent_bp,'' AS label,1 AS active"),
                     records::decode_discount_rule_row);
    ASSERT_TRUE(good) << good.message();
    EXPECT_EQ(encode_reply(*good).text,
              "[{\"id\":\"d-1\",\"scope\":\"all\",\"customerId\":null,\"customerName\":null,"
              "\"customerPhone\":null,\"percentBp\":1250,\"label\":\"\",\"active\":true}]");
    auto two = collect_rows(rows(std::string(columns) + "0 AS percent_bp,'x' AS label,2 AS active"),
                            records::decode_discount_rule_row);
    ASSERT_TRUE(two);
    EXPECT_FALSE(two->front().active);  // only 1 is on
    auto real =
        collect_rows(rows(std::string(columns) + "12.5 AS percent_bp,3 AS label,1 AS active"),
                     records::decode_discount_rule_row);
    ASSERT_FALSE(real);
    EXPECT_EQ(real.message().rfind("Local counter database error: ", 0), 0u);
    EXPECT_NE(real.message().find("percent_bp"), std::string::npos) << real.message();
}

// A NULL setting value reads as an empty text. An integer value fails the whole list with the
// database error prefix.
TEST_F(RowObjects, SettingRows) {
    auto settings = collect_rows(rows("SELECT 'shop_name' AS key,'Tavoline' AS value UNION ALL "
                                      "SELECT 'empty',NULL"),
                                 records::decode_setting_row);
    ASSERT_TRUE(settings) << settings.message();
    ASSERT_EQ(settings->size(), 2u);
    EXPECT_EQ((*settings)[0].value, "Tavoline");
    EXPECT_EQ((*settings)[1].value, "");
    auto bad = collect_rows(rows("SELECT 'a' AS key, 5 AS value"), records::decode_setting_row);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.message().rfind("Local counter database error: ", 0), 0u);
}

}  // namespace
}  // namespace tavoline::wire
