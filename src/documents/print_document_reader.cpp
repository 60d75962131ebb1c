/*
 * Parses a print document from JSON text in one of two envelope forms: an object with kind and
 * document fields in any order, or a two-element array of kind then document. The kind decides
 * which table reads the document. When document comes first, its event range is recorded and
 * replayed through a second cursor once kind is known. read_print_document_json scans the whole
 * text into events and picks the form from the first event. After a successful read, it also
 * requires the cursor to finish.
 */
#include "documents/print_document_reader.h"

#include "documents/print_document_fields.h"
#include "documents/tag_length.h"
#include "wire/text_reader.h"

namespace tavoline::documents {
namespace {

using documents::BillDocument;
using documents::PrintDocument;
using documents::TagDocument;
using wire::Json;
using wire::JsonCursor;
using wire::JsonEvent;

// Named as the expected shape in type and length error messages.
constexpr const char* kEnvelopeName = "adjacently tagged enum PrintDocument";

Result<BillDocument> read_bill(wire::JsonCursor& cursor) {
    return wire::record_from(cursor, documents::bill_document_fields());
}

Result<TagDocument> read_tags(wire::JsonCursor& cursor) {
    return wire::record_from(cursor, documents::tag_document_fields());
}

enum class Kind { bill, tags };

// Only the exact strings bill and tags are accepted.
Result<Kind> kind_of_name(const wire::Json& value) {
    if (!value.is_string()) return wire::invalid_type(value, "variant identifier");
    const auto& name = value.get_ref<const wire::Json::string_t&>();
    if (name == "bill") return Kind::bill;
    if (name == "tags") return Kind::tags;
    return fail("unknown variant `" + name + "`, expected `bill` or `tags`");
}

// The kind as a string, or in the object form also as {"bill": null}.
Result<Kind> read_kind(wire::JsonCursor& cursor, bool object_form_allowed) {
    const wire::JsonEvent* next = cursor.peek();
    // The array form accepts only the string. In the object form, an opening brace switches to the
    // map form: {"bill": null} gives Kind::bill, while {} or {"bill": 1} fails.
    if (!object_form_allowed || !next || next->kind != wire::JsonEvent::Kind::begin_object) {
        return wire::scalar_from(cursor, kind_of_name);
    }
    (void)cursor.take();
    // After the brace, the next event carries the single key; an immediate close means an empty
    // map.
    auto name = cursor.take();
    if (!name) return std::move(name).failure();
    if ((*name)->kind == wire::JsonEvent::Kind::end_object) {
        return cursor.fail_here("invalid value: map, expected map with a single key");
    }
    // The key is wrapped as Json so kind_of_name's checks and messages apply, and any failure is
    // reported at the current position.
    auto kind = kind_of_name(wire::Json((*name)->key));
    if (!kind) return cursor.fail_here(kind.message());
    auto unit = wire::scalar_from(cursor, [](const wire::Json& v) -> Result<bool> {
        if (!v.is_null()) return wire::invalid_type(v, "unit");
        return true;
    });
    if (!unit) return std::move(unit).failure();
    // A second key leaves something other than the closing event here, which fails the single-key
    // rule.
    auto close = cursor.take();
    if (!close) return std::move(close).failure();
    if ((*close)->kind != wire::JsonEvent::Kind::end_object) {
        return cursor.fail_here("invalid value: map, expected map with a single key");
    }
    return kind;
}

Result<PrintDocument> read_document(wire::JsonCursor& cursor, Kind kind) {
    if (kind == Kind::bill) {
        auto bill = read_bill(cursor);
        if (!bill) return std::move(bill).failure();
        return PrintDocument{std::move(*bill)};
    }
    auto tags = read_tags(cursor);
    if (!tags) return std::move(tags).failure();
    return PrintDocument{std::move(*tags)};
}

Result<PrintDocument> read_envelope_object(wire::JsonCursor& cursor) {
    (void)cursor.take();
    std::optional<Kind> kind;
    std::optional<PrintDocument> document;
    // A document met before the kind is held back, as tokens, until the kind says how to read it.
    std::optional<std::pair<std::size_t, std::size_t>> held;
    // Unknown keys are skipped whole, so extra fields are allowed; a repeated kind or document
    // fails.
    while (true) {
        auto event = cursor.take();
        if (!event) return std::move(event).failure();
        if ((*event)->kind == wire::JsonEvent::Kind::end_object) break;
        const std::string& key = (*event)->key;
        if (key == "kind") {
            if (kind) return cursor.fail_here("duplicate field `kind`");
            auto read = read_kind(cursor, true);
            if (!read) return std::move(read).failure();
            kind = *read;
            if (held) {
                // A fresh cursor over the same event stream reads the held range [first, end),
                // while the outer cursor stays just after the kind.
                wire::JsonCursor later(cursor.stream(), held->first, held->second,
                                       cursor.stopped_at());
                auto read_later = read_document(later, *kind);
                if (!read_later) return std::move(read_later).failure();
                document = std::move(*read_later);
            }
        } else if (key == "document") {
            // A held range counts as a document already seen, so a second document fails even
            // before kind arrives.
            if (document || held) return cursor.fail_here("duplicate field `document`");
            if (kind) {
                auto read = read_document(cursor, *kind);
                if (!read) return std::move(read).failure();
                document = std::move(*read);
            } else {
                // Records the event range of the skipped value so it can be read once the kind is
                // known.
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
    // Both fields must be present; a kind with no document fails with the document message.
    if (!kind) return cursor.fail_here("missing field `kind`");
    if (!document) return cursor.fail_here("missing field `document`");
    return std::move(*document);
}

// Exactly two elements are accepted: [] reports length 0, ["bill"] length 1, and a third element
// trailing characters.
Result<PrintDocument> read_envelope_array(wire::JsonCursor& cursor) {
    (void)cursor.take();
    auto at_close = [&cursor]() {
        const wire::JsonEvent* next = cursor.peek();
        return next && next->kind == wire::JsonEvent::Kind::end_array;
    };
    // The closing bracket is taken before failing, so the reported position follows it.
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
        // When peek finds no event, taking one returns the cursor's own failure instead of a
        // trailing-characters message.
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
    const auto stream = wire::scan_json_events(text);
    wire::JsonCursor cursor(stream);
    const wire::JsonEvent* first = cursor.peek();
    // A placeholder failure; each branch below either replaces it or returns early.
    Result<PrintDocument> document = fail("");
    if (first && first->kind == wire::JsonEvent::Kind::begin_object) {
        document = read_envelope_object(cursor);
    } else if (first && first->kind == wire::JsonEvent::Kind::begin_array) {
        document = read_envelope_array(cursor);
    } else {
        // Any other top-level value, such as a string or number, fails as an invalid type for the
        // envelope.
        auto wrong = wire::scalar_from(cursor, [](const wire::Json& v) -> Result<PrintDocument> {
            return wire::invalid_type(v, kEnvelopeName);
        });
        return std::move(wrong).failure();
    }
    if (!document) return document;
    // The document is returned only if cursor.finish also succeeds after the envelope has been
    // read.
    auto finished = cursor.finish();
    if (!finished) return std::move(finished).failure();
    return document;
}

}  // namespace tavoline::documents
