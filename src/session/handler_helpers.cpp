/*
 * Runs one SQL statement or commits a write transaction. A storage failure becomes a Status whose
 * text is worded by db_error_text.
 */
#include "session/handler_helpers.h"

#include "storage/database_error.h"

namespace tavoline {

Status run_statement(storage::Connection& connection, std::string_view sql,
                     storage::SqlParams params) {
    // The parameters are handed straight to the connection; any rows the statement returns are
    // ignored.
    auto ran = connection.execute(sql, params);
    if (!ran) return fail(db_error_text(ran.message()));
    return done();
}

Status commit_write(CounterWriteTransaction& transaction) {
    auto committed = transaction.commit();
    if (!committed) return fail(db_error_text(committed.message()));
    return done();
}

}  // namespace tavoline
