/*
 * Turns a print system job number into decimal text using std::to_string.
 */
#include "printing/print_outcome.h"

namespace tavoline {

std::string format_print_job_id(std::int32_t job_number) {
    return std::to_string(job_number);
}

}  // namespace tavoline
