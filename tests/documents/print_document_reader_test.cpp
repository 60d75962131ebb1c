// The stored print documents read back strictly, with the place where reading stopped.

#include <gtest/gtest.h>

#include "documents/print_document_reader.h"
#include "testing/json_helpers.h"
#include "testing/layout_fixtures.h"

namespace tavoline::documents {
namespace {

using wire::testing::compact;
using wire::testing::failure_of;

// Wraps a body in the envelope with the kind first. The prefix `{"kind":"bill","document":` is 26
// characters, so the body starts at column 27. For bill_text("{}"), the missing-field fault is
// reported at column 28, which is the body's closing brace.
std::string bill_text(const std::string& document) {
    return R"({"kind":"bill","document":)" + document + "}";
}

// A bill body with every field that the failure cases treat as required. The header and both
// discount fields are left out, so the defaults test can see what the reader fills in for them.
constexpr const char* kBill =
    R"({"orderNumber":"1","createdAtIst":"c","promisedAtIst":"p","customerName":"n",)"
    R"("customerPhone":"","items":[],"subtotalMinor":0,"paidMinor":0,"balanceMinor":0,)"
    R"("physicalPieceCount":0})";

// Round trip for both variants. Writing, reading and writing again must give the same text. The
// Devanagari footer with a newline, the hidden ready-by line and the 1250 basis-point discount are
// all non-default values. If any of them were dropped or reset on reading, the second text would
// differ.
TEST(PrintDocumentReader, WrittenThenReadGivesTheSameDocument) {
    BillDocument bill = testing::sample_bill(2);
    bill.header.footer = "अटी\nलागू";
    bill.header.show_ready_by = false;
    bill.discount_percent_bp = 1250;
    // The braced list builds two PrintDocument values, one per variant. Each is written, read back
    // and written again inside the loop.
    for (const PrintDocument& document :
         {PrintDocument{bill}, PrintDocument{testing::sample_tags(3, 305)}}) {
        std::string text = print_document_text(document);
        auto read = read_print_document_json(text);
        ASSERT_TRUE(read) << read.message();
        EXPECT_EQ(print_document_text(*read), text);
    }
    // A tag length of 300 tenths is written as the millimetre value 30.0, with one decimal place
    // even when it is whole, and as the last key of the tags document.
    EXPECT_NE(print_document_text({testing::sample_tags(1, 300)}).find(R"("tagLengthMm":30.0})"),
              std::string::npos);
}

// The kind and the document may come in either order. An unknown key is skipped whole, here "note"
// with its nested array and null. Reading with the document first and reading with the kind first
// must write the same text.
TEST(PrintDocumentReader, KeyOrderAndDefaults) {
    auto document_first = read_print_document_json(R"({"document":)" + std::string(kBill) +
                                                   R"(,"note":[1,{"x":null}],"kind":"bill"})");
    auto kind_first = read_print_document_json(bill_text(kBill));
    ASSERT_TRUE(document_first) << document_first.message();
    ASSERT_TRUE(kind_first) << kind_first.message();
    EXPECT_EQ(print_document_text(*document_first), print_document_text(*kind_first));

    // A bill read without a header gets empty strings and every show flag set to true. Both
    // discounts read as zero.
    const auto& bill = std::get<BillDocument>(kind_first->document);
    EXPECT_EQ(compact(bill.header),
              R"({"shopName":"","address":"","phone":"","message":"","footer":"",)"
              R"("showShopName":true,"showShopAddress":true,"showShopPhone":true,)"
              R"("showCustomerPhone":true,"showReceivedAt":true,"showReadyBy":true})");
    EXPECT_EQ(bill.discount_percent_bp, 0);
    EXPECT_EQ(bill.discount_minor, 0);

    // Fields may also be given as sequences in field order. The header's three strings fill
    // shopName, address and phone, so phone becomes "c", and the unlisted flags keep their default
    // of true. The item row fills the fields in order, so its fifth value, 60, is
    // line_total_minor. A negative paidMinor is accepted, and the unknown "extra" object is
    // skipped.
    auto header_parts = read_print_document_json(
        bill_text(R"({"header":["a","b","c"],"items":[["Shirt","Iron",2,30,60]],)"
                  R"("orderNumber":"1","createdAtIst":"c","promisedAtIst":"p",)"
                  R"("customerName":"n","customerPhone":"","subtotalMinor":60,"paidMinor":-500,)"
                  R"("balanceMinor":0,"physicalPieceCount":2,"extra":{"k":[]}})"));
    ASSERT_TRUE(header_parts) << header_parts.message();
    const auto& parts = std::get<BillDocument>(header_parts->document);
    EXPECT_EQ(parts.header.phone, "c");
    EXPECT_TRUE(parts.header.show_ready_by);
    EXPECT_EQ(parts.items.at(0).line_total_minor, 60);
    EXPECT_EQ(parts.paid_minor, -500);

    // A tags document with only an order number and pieces reads its length as 1016 tenths and
    // keeps the shop name hidden.
    auto tags =
        read_print_document_json(R"({"kind":"tags","document":{"orderNumber":"1","pieces":[]}})");
    ASSERT_TRUE(tags) << tags.message();
    const auto& tag_document = std::get<TagDocument>(tags->document);
    EXPECT_EQ(tag_document.tag_length_tenths, 1016);
    EXPECT_FALSE(tag_document.show_shop_name);

    // A kind given as a one-key map with a null value names the variant. The tags document can
    // then be a four-element sequence in field order: order number, two empty strings and an empty
    // piece list.
    auto unit_kind =
        read_print_document_json(R"({"kind":{"tags":null},"document":["1","","",[]]})");
    ASSERT_TRUE(unit_kind) << unit_kind.message();
    EXPECT_EQ(std::get<TagDocument>(unit_kind->document).order_number, "1");
}

TEST(PrintDocumentReader, FailuresSayWhereReadingStopped) {
    struct Case {
        std::string text;
        std::string message;
    };
    // The sequence form of the envelope is [kind, document]. "[]" fails at its length, a third
    // element is reported as trailing characters, and a positional bill row whose fields have the
    // wrong type or range fails at the offending value.
    const Case cases[] = {
        {"",
         "syntax error while parsing value - unexpected end of input; expected '[', '{', or "
         "a literal at line 1 column 0"},
        {R"({"kind":"bill")",
         "syntax error while parsing object - unexpected end of input; expected '}' at line 1 "
         "column 14"},
        {bill_text(kBill) + "\n x", "trailing characters at line 2 column 2"},
        {"5",
         "invalid type: integer `5`, expected adjacently tagged enum PrintDocument at line 1 "
         "column 1"},
        {R"({"kind":"bill"})", "missing field `document` at line 1 column 15"},
        {R"({"document":{}})", "missing field `kind` at line 1 column 15"},
        {R"({"kind":"bill","kind":"bill"})", "duplicate field `kind` at line 1 column 21"},
        {R"({"kind":"Bill","document":{}})",
         "unknown variant `Bill`, expected `bill` or `tags` at line 1 column 14"},
        {"[]",
         "invalid length 0, expected adjacently tagged enum PrintDocument at line 1 column 2"},
        {R"(["bill"])",
         "invalid length 1, expected adjacently tagged enum PrintDocument at line 1 column 8"},
        {R"(["tags",["1","","",[]],3])", "trailing characters at line 1 column 24"},
        {bill_text("{}"), "missing field `orderNumber` at line 1 column 28"},
        {bill_text(R"({"header":null})"),
         "invalid type: null, expected struct BillHeader at line 1 column 40"},
        {bill_text(R"({"header":{"footer":"a","footer":"a"}})"),
         "duplicate field `footer` at line 1 column 58"},
        {bill_text(R"({"header":[0,0,0,0,0,0,0,0,0,0,0,0]})"),
         "invalid type: integer `0`, expected a string at line 1 column 38"},
        {bill_text(R"({"header":["","","","","",true,true,true,true,true,true,true]})"),
         "trailing characters at line 1 column 83"},
        {bill_text("[]"),
         "invalid length 1, expected struct BillDocument with 13 elements at "
         "line 1 column 28"},
        {bill_text(R"({"header":{},"orderNumber":"1",)"
                   "\n"
                   R"("paidMinor":5.0})"),
         "invalid type: floating point `5.0`, expected i64 at line 2 column 15"},
        {bill_text(R"([{},"1","c","p","n","",[["a","b",-1,0,0]]])"),
         "invalid value: integer `-1`, expected u32 at line 1 column 61"},
        {bill_text(R"([{},"1","c","p","n","",[["a","b",4294967296,0,0]]])"),
         "invalid value: integer `4294967296`, expected u32 at line 1 column 69"},
        {bill_text(R"([{},"1","c","p","n","",[["a","b",2.0,0,0]]])"),
         "invalid type: floating point `2.0`, expected u32 at line 1 column 62"},
        {bill_text(R"([{},"1","c","p","n","",[],0])"),
         "invalid length 10, expected struct BillDocument with 13 elements at line 1 column 54"},
        // The document held back until the kind is read reports its faults after the kind.
        {R"({"document":{"items":{}},"kind":"bill"})",
         "invalid type: map, expected a sequence at line 1 column 38"},
        {R"({"kind":"tags","document":{"orderNumber":"1","pieces":[],"pieces":[]}})",
         "duplicate field `pieces` at line 1 column 65"},
    };
    // Streaming the input text after a mismatch shows which case failed, since the messages alone
    // can repeat.
    for (const auto& c : cases) {
        EXPECT_EQ(failure_of(read_print_document_json(c.text)), c.message) << c.text;
    }
}

// A damaged payload may hold bytes that are not UTF-8; the parser quotes them in its wording, and
// the message that reaches the shop must still be text.
TEST(PrintDocumentReader, FaultInDamagedBytesIsReportedAsText) {
    // Two bytes that cannot start or continue UTF-8 are placed inside the order number string. The
    // parser stops at the second byte.
    const std::string damaged = bill_text(R"({"orderNumber":"1)"
                                          "\x92\xff"
                                          R"("})");
    // The expected message keeps the `"1` that was already read. In place of the raw damaged bytes
    // it shows one valid UTF-8 sequence, so the whole message is still text.
    EXPECT_EQ(failure_of(read_print_document_json(damaged)),
              "syntax error while parsing value - invalid string: ill-formed UTF-8 byte; last "
              "read: '\"1\xEF\xBF\xBD' at line 1 column 44");
}

// Tag lengths inside a tags document go through the same millimetre check as the settings. A value
// within a tiny tolerance of a tenth rounds to it, so 30.00004 becomes 300. A value further off,
// such as 30.002, is refused. The largest length is 6553.5 mm, which is 65535 tenths. Negative
// zero is accepted as 0.
TEST(PrintDocumentReader, TagLength) {
    struct Case {
        const char* json;
        int tenths;  // -1 when refused
        const char* message;
    };
    const Case cases[] = {
        {"30", 300, ""},
        {"30.00004", 300, ""},
        {"6553.5", 65535, ""},
        {"-0.0", 0, ""},
        {"30.25", -1, "tag length must use at most one decimal place"},
        {"30.002", -1, "tag length must use at most one decimal place"},
        {"6553.6", -1, "tag length must be a finite millimetre value"},
        {"-0.1", -1, "tag length must be a finite millimetre value"},
        {"\"30\"", -1, "invalid type: string \"30\", expected f64"},
    };
    for (const auto& c : cases) {
        const std::string text = R"({"kind":"tags","document":{"orderNumber":"1","pieces":[],)"
                                 R"("tagLengthMm":)" +
                                 std::string(c.json) + "}}";
        auto read = read_print_document_json(text);
        if (c.tenths < 0) {
            const std::string message = failure_of(read);
            // Only the wording before " at line" is compared, because the column moves with the
            // length of each JSON value.
            EXPECT_EQ(message.substr(0, message.find(" at line")), c.message) << c.json;
        } else {
            ASSERT_TRUE(read) << c.json << ": " << read.message();
            EXPECT_EQ(std::get<TagDocument>(read->document).tag_length_tenths, c.tenths) << c.json;
        }
    }
}

}  // namespace
}  // namespace tavoline::documents
