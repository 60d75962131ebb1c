#pragma once
// Print jobs left in 'submitting' by a run that ended mid-submission.

#include "storage/database_state.h"

namespace tavoline {

// Marks every such job and attempt 'uncertain' through the write gate, in one transaction: nobody
// knows whether the printer got them, so they must be checked before a retry. Writes no audit row.
Status recover_interrupted_print_jobs(const DatabaseState& state);

}  // namespace tavoline
