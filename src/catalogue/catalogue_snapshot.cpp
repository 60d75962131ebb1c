/*
 * Reads the whole catalogue. Three fixed queries each become a list of row objects, and together
 * they fill one snapshot. load_catalogue opens a command read for the session and runs the same
 * reads on its connection, and the command entry forwards to load_catalogue. A failure in any
 * query returns its database error text and no part of the snapshot.
 */
#include "catalogue/catalogue_snapshot.h"

#include "session/command_read.h"
#include "storage/database_error.h"
#include "wire/row_objects.h"

namespace tavoline {
namespace {

// Runs a query without parameters and makes a generic object of each row, keyed by column name.
// The SQL aliases therefore choose the reply's field names: `name_en AS nameEn` appears as
// "nameEn".
Result<std::vector<wire::Json>> read_rows(storage::Connection& connection, const char* sql) {
    auto rows = connection.query(sql);
    if (!rows) return fail(db_error_text(rows.message()));
    return wire::collect_row_objects(*rows);
}

}  // namespace

Result<records::CatalogueSnapshot> read_catalogue(storage::Connection& connection) {
    records::CatalogueSnapshot snapshot;
    // Garments come in sort_order. Services come in sort_order and then by name, so rows sharing a
    // sort_order still have a fixed order. Rates come by garment id and then service id, giving a
    // garment-major grid.
    auto garments = read_rows(connection,
                              "SELECT id,garment_key AS key,name_en AS nameEn,name_mr AS nameMr,"
                              "category,image_key AS imageKey,billing_unit AS billingUnit,active "
                              "FROM garments ORDER BY sort_order");
    if (!garments) return std::move(garments).failure();
    auto services = read_rows(connection,
                              "SELECT id,service_key AS key,name,active FROM service_methods "
                              "ORDER BY sort_order,name");
    if (!services) return std::move(services).failure();
    auto rates = read_rows(connection,
                           "SELECT garment_id AS garmentId,service_id AS serviceId,price_minor AS "
                           "priceMinor,configured,available,version FROM garment_service_rates "
                           "ORDER BY garment_id,service_id");
    if (!rates) return std::move(rates).failure();
    // The lists are moved in only after all three reads have succeeded, so a caller never gets a
    // partly filled snapshot.
    snapshot.garments = std::move(*garments);
    snapshot.services = std::move(*services);
    snapshot.rates = std::move(*rates);
    return snapshot;
}

Result<records::CatalogueSnapshot> load_catalogue(const DatabaseState& state,
                                                  CounterSession& session) {
    // The three statements read one snapshot: a rate card saved meanwhile shows whole or not at
    // all.
    auto read = begin_command_read(state, session);
    if (!read) return std::move(read).failure();
    // `read` lives until this function returns, so the command read stays open for all three
    // statements in read_catalogue.
    return read_catalogue(read->connection());
}

Result<records::CatalogueSnapshot> counter_get_catalogue(const DatabaseState& state,
                                                         CounterSession& session) {
    return load_catalogue(state, session);
}

}  // namespace tavoline
