#include "query_plans/query_plan_registry.h"

namespace tavoline::testing {
namespace {

// Staff accounts: the list the owner manages them from.
const QueryPlans accounts_statements{{
    {"the staff accounts by role and name",
     "SELECT id,full_name,role,active FROM counter_accounts ORDER BY role,full_name",
     std::vector<SampleValue>{}},
}};

}  // namespace
}  // namespace tavoline::testing
