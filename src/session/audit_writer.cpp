/*
 * Writes one counter_audit row through the caller's write transaction. The row gets a fresh UUID
 * id and the details serialised by JsonWriter. The bare variant passes an empty object. Nothing is
 * committed here: the row commits or rolls back with the caller's transaction.
 */
#include "session/audit_writer.h"

#include "storage/database_error.h"
#include "support/uuid.h"
#include "wire/json_writer.h"

namespace tavoline {

Status write_counter_audit(CounterWriteTransaction& transaction, std::string_view actor_id,
                           std::string_view action, std::string_view entity_type,
                           std::string_view entity_id, const wire::Json& details,
                           std::string_view created_at) {
    std::string id = new_uuid_text();
    wire::JsonWriter writer;
    // The whole details value is written into the writer, whose text becomes details_json.
    writer.value(details);
    auto inserted = transaction.connection().execute(
        "INSERT INTO counter_audit(id,actor_id,action,entity_type,entity_id,details_json,"
        "created_at) VALUES(?,?,?,?,?,?,?)",
        {id, actor_id, action, entity_type, entity_id, writer.text(), created_at});
    // A failed insert is reported to the caller, who decides whether to roll back the change.
    if (!inserted) return fail(db_error_text(inserted.message()));
    return done();
}

Status write_counter_audit_bare(CounterWriteTransaction& transaction, std::string_view actor_id,
                                std::string_view action, std::string_view entity_type,
                                std::string_view entity_id, std::string_view created_at) {
    return write_counter_audit(transaction, actor_id, action, entity_type, entity_id,
                               wire::Json::object(), created_at);
}

}  // namespace tavoline
