#pragma once
// The new account of first-run setup and of staff creation, as the interface sends it.

#include <string>

#include "support/result.h"
#include "wire/json_value.h"

namespace tavoline {

struct AccountInput {
    std::string full_name;  // fullName
    std::string pin;        // digits as text
};

// The `input` of counter_setup_admin and counter_create_staff: an object or an array of two.
Result<AccountInput> read_account_input_argument(const wire::Json& value);

}  // namespace tavoline
