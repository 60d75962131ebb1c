/*
 * Applies one batch of rate-card changes as a single write. save_rate_card_changes checks the
 * administrator and the size of the batch, then opens the write. It feeds the batch to a
 * RateCardSave in a fixed order: service edits, garment edits, new services, new garments, prices,
 * and finally a check that an active service and an active garment remain. RateCardSave holds the
 * transaction, the actor and one timestamp, plus a map from the refs of new rows to their ids, so
 * prices later in the batch can name rows added earlier. Each change writes its own audit entry,
 * and the reply is the catalogue read inside the same transaction before it commits.
 */
#include "catalogue/rate_card_save.h"

#include <map>

#include "catalogue/catalogue_names.h"
#include "catalogue/catalogue_snapshot.h"
#include "session/audit_writer.h"
#include "session/handler_helpers.h"
#include "session/session_checks.h"
#include "storage/database_error.h"
#include "storage/write_gate.h"
#include "support/clock.h"
#include "support/digest.h"
#include "support/uuid.h"
#include "wire/row_fields.h"

namespace tavoline {
namespace {

using wire::Json;

// Passed to both administrator checks, so both refusals name the same action.
constexpr const char* kAction = "change the rate card";
// The largest rate in minor units. At 100 paise to the rupee, 1,000,000 is the ₹10,000 named in
// the refusal, and the two must change together.
constexpr std::int64_t kMaxRateMinor = 1'000'000;

// What differs between a garment and a service row in the edit phase.
struct RowKind {
    // Besides messages and audit entity types, the kind is told apart by address (`&kind ==
    // &kGarment`), so only these two instances may be passed to edit.
    const char* word;  // in messages and as the audit entity type
    // The name limit in Unicode characters: 40 for garments, 30 for services.
    std::size_t max_name;
    const char* read_name;
    const char* set_active;
    // Excludes the row itself, so a change of case only, such as "shirt" to "Shirt", is not
    // refused as a clash with its own old name.
    const char* count_same_name;
    // Runs in order with the same two parameters. Several statements let a rename update every
    // table that stores the name.
    std::vector<const char*> rename;  // each run with (name, id)
};

// A garment rename also blanks name_mr, so a renamed garment loses its second-language name.
const RowKind kGarment{
    "garment",
    40,
    "SELECT name_en FROM garments WHERE id=?",
    "UPDATE garments SET active=? WHERE id=?",
    "SELECT COUNT(*) FROM garments WHERE LOWER(name_en)=LOWER(?) AND id<>?",
    {"UPDATE garments SET name_en=?,name_mr='' WHERE id=?"},
};

// A service rename writes both service_methods and services, so the two tables keep the same name
// for the same id.
const RowKind kService{
    "service",
    30,
    "SELECT name FROM service_methods WHERE id=?",
    "UPDATE service_methods SET active=? WHERE id=?",
    "SELECT COUNT(*) FROM service_methods WHERE LOWER(name)=LOWER(?) AND id<>?",
    {"UPDATE service_methods SET name=? WHERE id=?", "UPDATE services SET name=? WHERE id=?"},
};

// A missing price becomes JSON null in audit details, so "no price" is recorded explicitly.
Json price_json(std::optional<std::int64_t> price) {
    return price ? Json(*price) : Json(nullptr);
}

// One save in progress: its transaction, the actor and time fixed once, and the map from the
// refs of new rows to the ids they became.
class RateCardSave {
  public:
    // Keeps a reference to the transaction, so the save must not outlive it. `now` is fixed once,
    // giving every row and audit entry of the batch the same time.
    RateCardSave(CounterWriteTransaction& transaction, std::string actor, std::string now)
        : transaction_(transaction), actor_(std::move(actor)), now_(std::move(now)) {}

    Status edit(const RowKind& kind, const records::RateCardRowEdit& edit);
    Status add_service(const records::RateCardNewRow& row);
    Status add_garment(const records::RateCardNewRow& row);
    Status set_price(const records::RateCardPrice& price);
    Status check_something_stays();

  private:
    storage::Connection& connection() { return transaction_.connection(); }
    Status audit(const char* action, const char* entity_type, const std::string& entity_id,
                 const Json& details) {
        return write_counter_audit(transaction_, actor_, action, entity_type, entity_id, details,
                                   now_);
    }
    Result<std::string> current_name(const RowKind& kind, const std::string& id);
    Result<std::optional<std::string>> bring_back(const char* find_sql, const char* activate_sql,
                                                  const std::string& word, const std::string& name);
    // An id_or_ref that names no new row is taken as an existing id. The returned reference points
    // either to the argument or into the map, so callers copy it before the map can change.
    const std::string& resolve(const std::string& id_or_ref) const {
        auto found = refs_.find(id_or_ref);
        return found == refs_.end() ? id_or_ref : found->second;
    }

    CounterWriteTransaction& transaction_;
    std::string actor_;
    std::string now_;
    // Filled by add_service and add_garment as each new row is fully added, and read by set_price.
    std::map<std::string, std::string> refs_;
};

// Reads the first column of the kind's name query by its column name. This also checks that the
// row exists: an unknown id gives "The garment was not found." or "The service was not found.".
Result<std::string> RateCardSave::current_name(const RowKind& kind, const std::string& id) {
    auto row = connection().query_first(kind.read_name, {id});
    if (!row) return fail(db_error_text(row.message()));
    if (!*row) return fail("The " + std::string(kind.word) + " was not found.");
    auto name = (*row)->text((*row)->columns().front().name);
    if (!name) return fail(db_error_text(name.message()));
    return std::move(*name);
}

// A row of that name (ASCII letters compared without case): none when there is none, the refusal
// when it is on the rate card, and otherwise its id once it is made active again.
Result<std::optional<std::string>> RateCardSave::bring_back(const char* find_sql,
                                                            const char* activate_sql,
                                                            const std::string& word,
                                                            const std::string& name) {
    auto found = connection().query_first(find_sql, {name});
    if (!found) return fail(db_error_text(found.message()));
    if (!*found) return std::optional<std::string>();
    std::string id;
    bool active = false;
    auto read = wire::RowFields(**found).text("id", id).flag("active", active).status();
    if (!read) return std::move(read).failure();
    // An active row of that name is refused. An inactive one is switched back on and its id
    // reused, so removing and re-adding a name never makes a second row.
    if (active) return fail("A " + word + " called " + name + " already exists.");
    if (auto activated = run_statement(connection(), activate_sql, {id}); !activated) {
        return std::move(activated).failure();
    }
    return std::optional<std::string>(std::move(id));
}

// A removal returns early. Otherwise a rename is applied first and then, for garments only, a
// picture. An entry with neither name nor picture changes nothing and succeeds.
Status RateCardSave::edit(const RowKind& kind, const records::RateCardRowEdit& edit) {
    const std::string type = kind.word;
    if (edit.removed) {
        // A removal looks at nothing else of the entry, and removing twice succeeds twice.
        auto name = current_name(kind, edit.id);
        if (!name) return std::move(name).failure();
        // Bound with 0, so the row is switched off but kept. The name read just before is what
        // refuses an unknown id, because an UPDATE matching nothing would not fail.
        if (auto removed = run_statement(connection(), kind.set_active, {0, edit.id}); !removed) {
            return removed;
        }
        // The audit keeps the name the row had at removal.
        return audit(&kind == &kGarment ? "garment_removed" : "service_removed", kind.word, edit.id,
                     Json{{"name", *name}});
    }
    // A name that normalises to the stored one writes nothing and no audit. For example, "  Kurta
    // " sent for "Kurta" leaves the row as it is.
    if (edit.name) {
        auto name = normalize_catalogue_name(*edit.name, kind.word, kind.max_name);
        if (!name) return std::move(name).failure();
        auto old_name = current_name(kind, edit.id);
        if (!old_name) return std::move(old_name).failure();
        if (*name != *old_name) {
            auto same = connection().query_integer(kind.count_same_name, {*name, edit.id});
            if (!same) return fail(db_error_text(same.message()));
            if (*same > 0) return fail("A " + type + " called " + *name + " already exists.");
            // Every rename statement for the kind runs before the audit. A failure in a later
            // statement returns, and the batch as a whole is not committed.
            for (const char* sql : kind.rename) {
                if (auto renamed = run_statement(connection(), sql, {*name, edit.id}); !renamed) {
                    return renamed;
                }
            }
            if (auto audited =
                    audit(&kind == &kGarment ? "garment_renamed" : "service_renamed", kind.word,
                          edit.id, Json{{"newName", *name}, {"oldName", *old_name}});
                !audited) {
                return audited;
            }
        }
    }
    // Services have no picture, so a picture sent in a service edit is ignored. An empty picture
    // takes the fallback, the garment's own id, which is what "no picture" stores.
    if (&kind == &kGarment && edit.picture) {
        auto key = validate_picture_key(edit.picture, edit.id);
        if (!key) return std::move(key).failure();
        if (auto pictured = run_statement(
                connection(), "UPDATE garments SET image_key=? WHERE id=?", {*key, edit.id});
            !pictured) {
            return pictured;
        }
        // For a picture-only edit nothing earlier looked the id up, so an UPDATE that touched no
        // row is how an unknown garment is refused.
        if (connection().changes() != 1) return fail("The garment was not found.");
        // The audit records the picture as sent, "" included, not the key that was stored.
        return audit("garment_picture_changed", "garment", edit.id,
                     Json{{"picture", *edit.picture}});
    }
    return done();
}

Status RateCardSave::add_service(const records::RateCardNewRow& row) {
    auto name = normalize_catalogue_name(row.name, "service", kService.max_name);
    if (!name) return std::move(name).failure();
    // An inactive service of the same name (ASCII letters compared without case) is revived
    // instead of added. An active one makes the whole batch fail.
    auto back = bring_back("SELECT id,active FROM service_methods WHERE LOWER(name)=LOWER(?)",
                           "UPDATE service_methods SET active=1 WHERE id=?", "service", *name);
    if (!back) return std::move(back).failure();
    std::string id;
    if (*back) {
        // Back under its stored name, with its services row and its rates as they were.
        id = std::move(**back);
    } else {
        // One random value gives both the id and the service key, so the two share the same hex.
        Uuid uuid = random_uuid();
        std::string hex = hex_string(
            std::string_view(reinterpret_cast<const char*>(uuid.bytes.data()), uuid.bytes.size()));
        id = "svc-custom-" + hex;
        std::string key = "custom_" + hex;
        if (auto added = run_statement(
                connection(),
                "INSERT INTO service_methods(id,service_key,name,active,sort_order) VALUES(?1,?2,"
                "?3,1,(SELECT COALESCE(MAX(sort_order),0)+1 FROM service_methods))",
                {id, key, *name});
            !added) {
            return added;
        }
        // A matching services row under the same id and name, with both prices NULL, so both
        // tables know the service.
        if (auto older = run_statement(
                connection(),
                "INSERT INTO services(id,name,category,price_per_piece,price_per_kg,created_at,"
                "updated_at,origin_device_id) VALUES(?1,?2,'laundry',NULL,NULL,?3,?3,'counter')",
                {id, *name, now_});
            !older) {
            return older;
        }
        // Adds one unpriced, unconfigured, unavailable rate at version 1 for every garments row,
        // inactive ones included, so the grid has a cell for each pair.
        if (auto rates = run_statement(
                connection(),
                "INSERT INTO garment_service_rates(garment_id,service_id,price_minor,configured,"
                "available,version,updated_at,updated_by) SELECT id,?1,NULL,0,0,1,?2,?3 FROM "
                "garments",
                {id, now_, actor_});
            !rates) {
            return rates;
        }
    }
    if (auto audited = audit("service_added", "service", id, Json{{"name", *name}}); !audited) {
        return audited;
    }
    // Mapped only after the row and its audit succeed. A ref repeated in the batch ends up
    // pointing at the later row.
    refs_.insert_or_assign(row.ref, id);
    return done();
}

Status RateCardSave::add_garment(const records::RateCardNewRow& row) {
    auto name = normalize_catalogue_name(row.name, "garment", kGarment.max_name);
    if (!name) return std::move(name).failure();
    auto back = bring_back("SELECT id,active FROM garments WHERE LOWER(name_en)=LOWER(?)",
                           "UPDATE garments SET active=1 WHERE id=?", "garment", *name);
    if (!back) return std::move(back).failure();
    std::string id;
    if (*back) {
        // Back with its stored names and rates; only a picture sent replaces its own.
        id = std::move(**back);
        // A revived garment keeps its stored picture unless this entry sends one. An empty picture
        // sent here resets the key to the garment's id.
        if (row.picture) {
            auto key = validate_picture_key(row.picture, id);
            if (!key) return std::move(key).failure();
            if (auto pictured = run_statement(
                    connection(), "UPDATE garments SET image_key=? WHERE id=?", {*key, id});
                !pictured) {
                return pictured;
            }
        }
    } else {
        // The same text serves as id and garment_key (both bound to ?1).
        id = "g-custom-" + new_uuid_text();
        // With no picture, or an empty one, the key falls back to the new id, so a new garment
        // without a picture stores its own id.
        auto key = validate_picture_key(row.picture, id);
        if (!key) return std::move(key).failure();
        if (auto added = run_statement(
                connection(),
                "INSERT INTO garments(id,garment_key,name_en,name_mr,category,image_key,"
                "billing_unit,sort_order) VALUES(?1,?1,?2,'','custom',?3,'piece',(SELECT "
                "COALESCE(MAX(sort_order),0)+1 FROM garments))",
                {id, *name, *key});
            !added) {
            return added;
        }
        // Creates rate cells for every service_methods row. Because new services are added before
        // new garments, this includes services created earlier in the same batch.
        if (auto rates = run_statement(
                connection(),
                "INSERT INTO garment_service_rates(garment_id,service_id,price_minor,configured,"
                "available,version,updated_at,updated_by) SELECT ?1,id,NULL,0,0,1,?2,?3 FROM "
                "service_methods",
                {id, now_, actor_});
            !rates) {
            return rates;
        }
    }
    // The audit records the picture as sent, or null when none was sent, even for a revived
    // garment.
    Json picture = row.picture ? Json(*row.picture) : Json(nullptr);
    if (auto audited =
            audit("garment_added", "garment", id, Json{{"name", *name}, {"picture", picture}});
        !audited) {
        return audited;
    }
    refs_.insert_or_assign(row.ref, id);
    return done();
}

Status RateCardSave::set_price(const records::RateCardPrice& price) {
    // Copied into local strings: a ref added earlier in the batch resolves to its new id, and
    // anything else is used as sent.
    const std::string garment_id = resolve(price.garment_id);
    const std::string service_id = resolve(price.service_id);
    // Bounds apply only to a price that is sent. Zero is allowed, and taking a pair off sale is
    // never refused here.
    if (price.price_minor && *price.price_minor < 0) return fail("Rates cannot be negative.");
    if (price.price_minor && *price.price_minor > kMaxRateMinor) {
        return fail("A rate cannot be more than \u20B910,000. Check the amount.");
    }
    auto found = connection().query_first(
        "SELECT r.price_minor,r.available,r.version,g.garment_key,s.service_key FROM "
        "garment_service_rates r JOIN garments g ON g.id=r.garment_id JOIN service_methods s ON "
        "s.id=r.service_id WHERE r.garment_id=? AND r.service_id=?",
        {garment_id, service_id});
    if (!found) return fail(db_error_text(found.message()));
    // The joins mean a pair whose garment or service row is missing is not found, just like a pair
    // with no rate row.
    if (!*found) return fail("Garment or service not found.");
    std::string garment_key, service_key;
    bool old_available = false;
    std::int64_t old_version = 0;
    std::optional<std::int64_t> old_price;
    auto read = wire::RowFields(**found)
                    .text("garment_key", garment_key)
                    .text("service_key", service_key)
                    .flag("available", old_available)
                    .integer("version", old_version)
                    .optional_integer("price_minor", old_price)
                    .status();
    if (!read) return std::move(read).failure();

    // Only setting a price is refused for shoes with these two services. Clearing such a pair
    // still succeeds.
    if (price.price_minor && garment_key == "shoes" &&
        (service_key == "iron" || service_key == "wash_iron")) {
        return fail("Ironing services are unavailable for shoes.");
    }
    // The configured and available flags both follow whether a price was sent. Example: 4500 sent
    // for a pair at version 3 stores price 4500, configured 1, available 1 and version 4. The
    // audit shows oldVersion 3.
    int sold = price.price_minor ? 1 : 0;
    storage::SqlParam price_param =
        price.price_minor ? storage::SqlParam(*price.price_minor) : storage::SqlParam(nullptr);
    // The version goes up on every save of the pair, even when the price sent equals the stored
    // one.
    if (auto updated = run_statement(
            connection(),
            "UPDATE garment_service_rates SET price_minor=?,configured=?,available=?,"
            "version=version+1,updated_at=?,updated_by=? WHERE garment_id=? AND service_id=?",
            {price_param, sold, sold, now_, actor_, garment_id, service_id});
        !updated) {
        return updated;
    }
    // The audit entity id joins the two resolved ids with "|", so it always names real ids, never
    // refs.
    return audit("rate_changed", "rate", garment_id + "|" + service_id,
                 Json{{"newAvailable", sold == 1},
                      {"newPrice", price_json(price.price_minor)},
                      {"oldAvailable", old_available},
                      {"oldPrice", price_json(old_price)},
                      {"oldVersion", old_version}});
}

// Runs once after every edit and addition. A batch that removes the last garment but adds another
// one passes, while a batch that leaves none active is refused whole.
Status RateCardSave::check_something_stays() {
    for (const auto& [sql, word] :
         {std::pair{"SELECT COUNT(*) FROM service_methods WHERE active=1", "service"},
          std::pair{"SELECT COUNT(*) FROM garments WHERE active=1", "garment"}}) {
        auto count = connection().query_integer(sql);
        if (!count) return fail(db_error_text(count.message()));
        if (*count == 0) return fail("Keep at least one " + std::string(word) + ".");
    }
    return done();
}

}  // namespace

Result<records::CatalogueSnapshot> save_rate_card_changes(const DatabaseState& state,
                                                          CounterSession& session,
                                                          const records::RateCardChanges& changes) {
    // Checked before counting or opening the write, so a non-administrator is refused before the
    // size check.
    if (auto admin = require_admin(state, session, kAction); !admin) {
        return std::move(admin).failure();
    }
    // Counts entries of every kind together. A batch over kMaxRateCardChanges is refused before
    // any write, never applied in part.
    std::size_t entries = changes.garments.size() + changes.services.size() +
                          changes.new_garments.size() + changes.new_services.size() +
                          changes.prices.size();
    if (entries > kMaxRateCardChanges) return fail("Too many changes at once. Save in parts.");

    auto transaction = begin_counter_write(state);
    if (!transaction) return std::move(transaction).failure();
    auto admin = require_active_admin(*transaction, session, kAction);
    if (!admin) return std::move(admin).failure();
    // Any failure below returns with the transaction unfinished, which rolls the whole batch back,
    // audit rows included.
    RateCardSave save(*transaction, admin->account_id, rfc3339_utc_millis(clock_now()));

    // Edits come before additions, so a name removed and re-added in the same batch is revived
    // rather than refused. Services are added before garments, and prices are set last, so that
    // refs resolve and rate cells exist.
    for (const auto& edit : changes.services) {
        if (auto applied = save.edit(kService, edit); !applied) return std::move(applied).failure();
    }
    for (const auto& edit : changes.garments) {
        if (auto applied = save.edit(kGarment, edit); !applied) return std::move(applied).failure();
    }
    for (const auto& row : changes.new_services) {
        if (auto added = save.add_service(row); !added) return std::move(added).failure();
    }
    for (const auto& row : changes.new_garments) {
        if (auto added = save.add_garment(row); !added) return std::move(added).failure();
    }
    for (const auto& price : changes.prices) {
        if (auto set = save.set_price(price); !set) return std::move(set).failure();
    }
    if (auto kept = save.check_something_stays(); !kept) return std::move(kept).failure();

    // The reply is read before the commit, on the write's own connection: it shows exactly this
    // batch, and a failed read rolls the batch back instead of answering a failure for changes
    // that were saved (which a retry would then apply twice).
    auto snapshot = read_catalogue(transaction->connection());
    if (!snapshot) return snapshot;
    // A failed commit returns its failure and discards the snapshot already read.
    if (auto committed = commit_write(*transaction); !committed) {
        return std::move(committed).failure();
    }
    return snapshot;
}

Result<records::CatalogueSnapshot> counter_save_rate_card(const DatabaseState& state,
                                                          CounterSession& session,
                                                          records::RateCardChanges changes) {
    // The command-table entry: it takes the changes by value and forwards them.
    return save_rate_card_changes(state, session, changes);
}

}  // namespace tavoline
