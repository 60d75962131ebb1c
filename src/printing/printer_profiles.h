#pragma once
// The administrator's choice of the bill printer and the tag printer, and the printer list.

#include <optional>
#include <string>
#include <vector>

#include "printing/printer_records.h"
#include "session/counter_session.h"
#include "storage/database_state.h"
#include "support/result.h"
#include "wire/json_value.h"

namespace tavoline {

using PrinterProfiles = records::ProfilesInput;

inline constexpr const char* kConfigurePrintersText =
    "Configure both bill and tag printers in Admin settings.";

// Both printers, or nothing when either row is missing or empty.
Result<std::optional<PrinterProfiles>> load_printer_profiles(const DatabaseState& state,
                                                             CounterSession& session);

Result<std::vector<records::PrinterInfo>> counter_enumerate_printers(const DatabaseState& state,
                                                                     CounterSession& session);
Result<std::optional<PrinterProfiles>> counter_get_printer_profiles(const DatabaseState& state,
                                                                    CounterSession& session);
Status counter_set_printer_profiles(const DatabaseState& state, CounterSession& session,
                                    records::ProfilesInput profiles);

}  // namespace tavoline
