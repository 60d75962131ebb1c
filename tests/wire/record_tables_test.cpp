// A record's one table of fields gives its reader, its writer and its interface declaration; these
// hold the writer and the declaration to the member types a table may name.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "wire/record_reader.h"
#include "wire/typescript_interfaces.h"

namespace tavoline::wire {
namespace {

// A record with two required fields. Defaulted equality lets the round-trip test compare a record
// read back with the one written.
struct Part {
    std::string name;
    std::uint32_t count = 0;

    bool operator==(const Part&) const = default;
};

// One member of each kind a field table may name: an optional text, a list of records, an optional
// record, a list of nullable integers, a flag with a default, and a value with its own reader and
// writer.
struct Box {
    std::optional<std::string> label;
    std::vector<Part> parts;
    std::optional<Part> spare;
    std::vector<std::optional<std::int64_t>> marks;
    bool sealed = false;
    std::uint16_t width_tenths = 0;

    bool operator==(const Box&) const = default;
};

// Reads a number of millimetres and stores it as tenths, rounded to the nearest with halves going
// away from zero: 12.5 becomes 125. A failure from read_f64 is passed on unchanged.
Result<std::uint16_t> read_tenths(const Json& value) {
    auto millimetres = read_f64(value);
    if (!millimetres) return std::move(millimetres).failure();
    return static_cast<std::uint16_t>(std::lround(*millimetres * 10));
}

// The inverse of read_tenths: 125 tenths are written as 12.5.
void write_tenths(JsonWriter& out, std::uint16_t tenths) {
    out.value(static_cast<double>(tenths) / 10.0);
}

// A function-local static, built once on first use. The same table drives the reader, the writer
// and the interface declaration.
const RecordDescription<Part>& part_fields() {
    static const RecordDescription<Part> description{
        "Part",
        {required("name", &Part::name, read_text), required("count", &Part::count, read_u32)}};
    return description;
}

Result<Part> read_part(const Json& value) {
    return read_record(part_fields(), value);
}

void write_json(JsonWriter& out, const Part& part) {
    write_record(out, part_fields(), part);
}

const RecordDescription<Box>& box_fields() {
    using R = Box;
    // The `widthMm` entry names its own writer, so the field is written back as millimetres. Its
    // key also differs from the member name.
    static const RecordDescription<R> description{
        "Box",
        {
            optional("label", &R::label, read_text),
            required("parts", &R::parts, list_of(read_part)),
            optional("spare", &R::spare, read_part),
            required("marks", &R::marks, list_of(nullable(read_i64))),
            defaulted("sealed", &R::sealed, read_bool, false),
            defaulted("widthMm", &R::width_tenths, read_tenths, std::uint16_t{0}, write_tenths),
        }};
    return description;
}

// The writer emits every field in table order, including the empty label as null. Reading that
// same text back yields a Box equal to the one written.
TEST(RecordTables, WrittenInDeclaredOrderAndReadBackTheSame) {
    const char* text =
        R"({"label":null,"parts":[{"name":"lid","count":2}],"spare":{"name":"hinge","count":1},)"
        R"("marks":[3,null],"sealed":true,"widthMm":12.5})";
    Box box;
    box.parts = {{"lid", 2}};
    box.spare = Part{"hinge", 1};
    box.marks = {3, std::nullopt};
    box.sealed = true;
    box.width_tenths = 125;
    JsonWriter out;
    write_record(out, box_fields(), box);
    EXPECT_EQ(out.text(), text);

    auto read = read_record(box_fields(), Json::parse(text));
    ASSERT_TRUE(read) << read.message();
    EXPECT_EQ(*read, box);
}

// An optional field becomes "T | null", and a list of nullable values is parenthesised before
// "[]". A record must be added before any record that names it. Otherwise text() fails, naming the
// field that refers to it.
TEST(RecordTables, InterfaceDeclarations) {
    TypescriptInterfaces interfaces;
    interfaces.add(part_fields()).add(box_fields());
    auto text = interfaces.text("// heading\n");
    ASSERT_TRUE(text) << text.message();
    EXPECT_EQ(*text,
              "// heading\n"
              "\nexport interface Part {\n  name: string;\n  count: number;\n}\n"
              "\nexport interface Box {\n  label: string | null;\n  parts: Part[];\n"
              "  spare: Part | null;\n  marks: (number | null)[];\n  sealed: boolean;\n"
              "  widthMm: number;\n}\n");

    TypescriptInterfaces out_of_order;
    out_of_order.add(box_fields()).add(part_fields());
    auto refused = out_of_order.text("");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.message(), "Box.parts names a record that is not declared before it");
}

}  // namespace
}  // namespace tavoline::wire
