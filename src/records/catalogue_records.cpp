#include "records/catalogue_records.h"

#include "records/reply_encoder.h"

namespace tavoline::records {

void write_json(JsonWriter& out, const CatalogueSnapshot& snapshot) {
    out.begin_object();
    out.key("garments");
    write_json(out, snapshot.garments);
    out.key("services");
    write_json(out, snapshot.services);
    out.key("rates");
    write_json(out, snapshot.rates);
    out.end_object();
}

void write_json(JsonWriter& out, const DiscountRule& rule) {
    out.begin_object();
    out.key("id").value(rule.id);
    out.key("scope").value(rule.scope);
    out.key("customerId").value(rule.customer_id);
    out.key("customerName").value(rule.customer_name);
    out.key("customerPhone").value(rule.customer_phone);
    out.key("percentBp").value(rule.percent_bp);
    out.key("label").value(rule.label);
    out.key("active").value(rule.active);
    out.end_object();
}

void write_json(JsonWriter& out, const BackupStatus& status) {
    out.begin_object();
    out.key("folder").value(status.folder);
    out.key("mirrorDir").value(status.mirror_dir);
    out.key("mirrorStatus").value(status.mirror_status);
    out.key("lastBackupAt").value(status.last_backup_at);
    out.end_object();
}

}  // namespace tavoline::records
