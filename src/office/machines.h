#pragma once
// The register of the shop's machines with their service dates. A machine is due for service from
// its next service date on, worked out whenever it is read.

#include <string>
#include <vector>

#include "office/office_inputs.h"
#include "office/office_records.h"
#include "session/counter_session.h"
#include "storage/database_state.h"
#include "support/result.h"

namespace tavoline {

Result<std::vector<MachineRecord>> counter_list_machines(const DatabaseState& state,
                                                         CounterSession& session);

Result<MachineRecord> counter_create_machine(const DatabaseState& state, CounterSession& session,
                                             MachineInput input);

Result<MachineRecord> counter_update_machine(const DatabaseState& state, CounterSession& session,
                                             std::string machine_id, MachineInput input);

Result<Done> counter_delete_machine(const DatabaseState& state, CounterSession& session,
                                    std::string machine_id, std::string reason);

}  // namespace tavoline
