#include "documents/print_document_reader.h"

#include "documents/print_document_fields.h"
#include "documents/tag_length.h"
#include "wire/text_reader.h"

namespace tavoline::records {
namespace {

using records::BillDocument;
using records::Json;
using records::JsonCursor;
using records::JsonEvent;
using records::PrintDocument;
using records::TagDocument;

constexpr const char* kEnvelopeName = "adjacently tagged enum PrintDocument";

Result<BillDocument> read_bill(JsonCursor& cursor) {
    return records::record_from(cursor, records::bill_document_fields());
}

Result<TagDocument> read_tags(JsonCursor& cursor) {
    return records::record_from(cursor, records::tag_document_fields());
}

enum class Kind { bill, tags };

Result<Kind> kind_of_name(const Json& value) {
    if (!value.is_string()) return records::invalid_type(value, "variant identifier");
    const auto& name = value.get_ref<const Json::string_t&>();
    if (name == "bill") return Kind::bill;
    if (name == "tags") return Kind::tags;
    return fail("unknown variant `" + name + "`, expected `bill` or `tags`");
}

// The kind as a string, or in the object form also as {"bill": null}.
Result<Kind> read_kind(JsonCursor& cursor, bool object_form_allowed) {
    const JsonEvent* next = cursor.peek();
    if (!object_form_allowed || !next || next->kind != JsonEvent::Kind::begin_object) {
        return records::scalar_from(cursor, kind_of_name);
    }
    (void)cursor.take();
    auto name = cursor.take();
    if (!name) return std::move(name).failure();
    if ((*name)->kind == JsonEvent::Kind::end_object) {
        return cursor.fail_here("invalid value: map, expected map with a single key");
    }
    auto kind = kind_of_name(Json((*name)->key));
    if (!kind) return cursor.fail_here(kind.message());
    auto unit = records::scalar_from(cursor, [](const Json& v) -> Result<bool> {
        if (!v.is_null()) return records::invalid_type(v, "unit");
        return true;
    });
    if (!unit) return std::move(unit).failure();
    auto close = cursor.take();
    if (!close) return std::move(close).failure();
    if ((*close)->kind != JsonEvent::Kind::end_object) {
        return cursor.fail_here("invalid value: map, expected map with a single key");
    }
    return kind;
}

Result<PrintDocument> read_document(JsonCursor& cursor, Kind kind) {
    if (kind == Kind::bill) {
        auto bill = read_bill(cursor);
        if (!bill) return std::move(bill).failure();
        return PrintDocument{std::move(*bill)};
    }
    auto tags = read_tags(cursor);
    if (!tags) return std::move(tags).failure();
    return PrintDocument{std::move(*tags)};
}

Result<PrintDocument> read_envelope_object(JsonCursor& cursor) {
    (void)cursor.take();
    std::optional<Kind> kind;
    std::optional<PrintDocument> document;
    // A document met before the kind is held back, as tokens, until the kind says how to read it.
    std::optional<std::pair<std::size_t, std::size_t>> held;
    while (true) {
        auto event = cursor.take();
        if (!event) return std::move(event).failure();
        if ((*event)->kind == JsonEvent::Kind::end_object) break;
        const std::string& key = (*event)->key;
        if (key == "kind") {
            if (kind) return cursor.fail_here("duplicate field `kind`");
            auto read = read_kind(cursor, true);
            if (!read) return std::move(read).failure();
            kind = *read;
            if (held) {
                JsonCursor later(cursor.stream(), held->first, held->second, cursor.stopped_at());
                auto read_later = read_document(later, *kind);
                if (!read_later) return std::move(read_later).failure();
                document = std::move(*read_later);
            }
        } else if (key == "document") {
            if (document || held) return cursor.fail_here("duplicate field `document`");
            if (kind) {
                auto read = read_document(cursor, *kind);
                if (!read) return std::move(read).failure();
                document = std::move(*read);
            } else {
                std::size_t first = cursor.index();
                auto skipped = cursor.skip_value();
                if (!skipped) return std::move(skipped).failure();
                held.emplace(first, cursor.index());
            }
        } else {
            auto skipped = cursor.skip_value();
            if (!skipped) return std::move(skipped).failure();
        }
    }
    if (!kind) return cursor.fail_here("missing field `kind`");
    if (!document) return cursor.fail_here("missing field `document`");
    return std::move(*document);
}

Result<PrintDocument> read_envelope_array(JsonCursor& cursor) {
    (void)cursor.take();
    auto at_close = [&cursor]() {
        const JsonEvent* next = cursor.peek();
        return next && next->kind == JsonEvent::Kind::end_array;
    };
    auto too_short = [&cursor](int length) {
        (void)cursor.take();
        return cursor.fail_here("invalid length " + std::to_string(length) + ", expected " +
                                kEnvelopeName);
    };
    if (at_close()) return too_short(0);
    auto kind = read_kind(cursor, false);
    if (!kind) return std::move(kind).failure();
    if (at_close()) return too_short(1);
    auto document = read_document(cursor, *kind);
    if (!document) return std::move(document).failure();
    if (!at_close()) {
        if (!cursor.peek()) {
            auto fault = cursor.take();
            return std::move(fault).failure();
        }
        return cursor.fail_at_next("trailing characters");
    }
    (void)cursor.take();
    return document;
}

}  // namespace

Result<PrintDocument> read_print_document_json(std::string_view text) {
    const auto stream = records::scan_json_events(text);
    JsonCursor cursor(stream);
    const JsonEvent* first = cursor.peek();
    Result<PrintDocument> document = fail("");
    if (first && first->kind == JsonEvent::Kind::begin_object) {
        document = read_envelope_object(cursor);
    } else if (first && first->kind == JsonEvent::Kind::begin_array) {
        document = read_envelope_array(cursor);
    } else {
        auto wrong = records::scalar_from(cursor, [](const Json& v) -> Result<PrintDocument> {
            return records::invalid_type(v, kEnvelopeName);
        });
        return std::move(wrong).failure();
    }
    if (!document) return document;
    auto finished = cursor.finish();
    if (!finished) return std::move(finished).failure();
    return document;
}

}  // namespace tavoline::records
