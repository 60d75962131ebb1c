#pragma once
// The ending of a print submission that the print system accepted. Whatever else can happen is a
// documents::PrintError; together they are every way a submission ends.

#include <cstdint>
#include <optional>
#include <string>

#include "documents/print_error.h"

namespace tavoline {

struct PrintOutcome {
    std::string os_job_id;               // the print system's job number, in decimal
    std::optional<std::string> message;  // what went wrong after output started, when uncertain
    bool uncertain = false;              // paper may be missing or incomplete

    bool operator==(const PrintOutcome&) const = default;
};

using PrintSubmission = documents::PrintResult<PrintOutcome>;

// The job number as decimal text, with a minus sign when negative.
std::string format_print_job_id(std::int32_t job_number);

}  // namespace tavoline
