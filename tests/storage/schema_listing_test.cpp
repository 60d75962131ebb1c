/*
 * Keeps the committed schema listing in step with the migration steps. The bytes of
 * SCHEMA_LISTING_FILE must equal latest_schema_listing(). That listing, run as a script on an
 * empty file, must pass check_schema_contract at LATEST_SCHEMA_VERSION and list back to the same
 * text.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "storage/schema_contract.h"
#include "storage/schema_listing.h"
#include "storage/schema_versions.h"
#include "testing/temp_folder.h"
#include "testing/test_databases.h"

namespace tavoline::storage {
namespace {

using testing::exec;
using testing::TempFolder;
using testing::with_connection;

// The first line on which two texts part, counted from 1, with both sides.
std::string first_difference(const std::string& file, const std::string& made) {
    // Reads both texts line by line in step, and a side that runs out shows as <end>. Because
    // getline drops the final newline, texts that differ only in a trailing newline give no
    // differing line and get the other-line-ends answer. A carriage return stays part of its line,
    // so CRLF against LF does show a line.
    std::istringstream left(file);
    std::istringstream right(made);
    std::string a;
    std::string b;
    for (int line = 1;; ++line) {
        const bool more_a = static_cast<bool>(std::getline(left, a));
        const bool more_b = static_cast<bool>(std::getline(right, b));
        if (!more_a && !more_b) return "the same lines, other line ends";
        if (!more_a || !more_b || a != b) {
            return "line " + std::to_string(line) + ": file has \"" + (more_a ? a : "<end>") +
                   "\", the steps make \"" + (more_b ? b : "<end>") + "\"";
        }
    }
}

TEST(SchemaListing, TheCheckedFileIsWhatTheMigrationStepsMake) {
    // Opened in binary mode, so the bytes are compared as they are stored.
    std::ifstream in(SCHEMA_LISTING_FILE, std::ios::binary);
    ASSERT_TRUE(in) << SCHEMA_LISTING_FILE << " is missing: run `make schema` and commit it.";
    std::ostringstream file;
    file << in.rdbuf();
    auto made = latest_schema_listing();
    ASSERT_TRUE(made) << made.message();
    // Using == inside EXPECT_TRUE leaves the failure output to the streamed message, which names
    // the first differing line, instead of printing both listings in full.
    EXPECT_TRUE(file.str() == *made)
        << SCHEMA_LISTING_FILE << " is not the schema the migration steps make ("
        << first_difference(file.str(), *made) << "): run `make schema` and commit the file.";
}

// Run as a script on an empty file, the listing builds every object the contract expects of the
// latest version, and nothing else; listed again, that file gives the same text.
TEST(SchemaListing, TheListingBuildsTheSchemaTheContractHoldsFilesTo) {
    auto listing = latest_schema_listing();
    ASSERT_TRUE(listing) << listing.message();
    EXPECT_NE(listing->find("CREATE TABLE orders"), std::string::npos);
    EXPECT_NE(listing->find("CREATE TRIGGER open_orders_order_update"), std::string::npos);
    EXPECT_EQ(listing->find("CREATE TABLE 'order_search_text_data'"), std::string::npos);
    TempFolder folder;
    with_connection(folder / "listed.db", [&](Connection& connection) {
        exec(connection, *listing);
        auto checked = check_schema_contract(connection, LATEST_SCHEMA_VERSION);
        EXPECT_TRUE(checked) << checked.message();
        auto again = schema_listing(connection);
        ASSERT_TRUE(again) << again.message();
        EXPECT_EQ(*again, *listing);
    });
}

}  // namespace
}  // namespace tavoline::storage
