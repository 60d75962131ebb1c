/*
 * Reads the `input` argument into an AccountInput through one static record description: fullName
 * and pin are both required texts, and wire::read_record does the reading and reports any failure.
 */
#include "accounts/account_input.h"

#include "wire/record_reader.h"

namespace tavoline {

Result<AccountInput> read_account_input_argument(const wire::Json& value) {
    using namespace wire;
    static const RecordDescription<AccountInput> description{
        "AccountInput",
        {
            required("fullName", &AccountInput::full_name, read_text),
            required("pin", &AccountInput::pin, read_text),
        }};
    return wire::read_record(description, value);
}

}  // namespace tavoline
