#include "office/customer_directory.h"
#include "office/office_rows.h"
#include "query_plans/query_plan_registry.h"

namespace tavoline::testing {
namespace {

// ?1 to ?5 of the directory's pages: an index query, the name and phone patterns, a page of 50.
std::vector<SampleValue> directory_samples(const std::string& index_query) {
    return {index_query, std::string("%ravi%"), std::string("%ravi%"), std::int64_t{50},
            std::int64_t{0}};
}

const std::string kExpenseCondition =
    "WHERE (?1 IS NULL OR e.expense_date>=?1) AND (?2 IS NULL OR e.expense_date<=?2) AND "
    "(?3 IS NULL OR e.category=?3 COLLATE NOCASE)";

// The back office's lists: the customer directory, whose customers grow with the shop's orders
// and whose pages walk the list's own order or rank what the text index names, the detail of one
// customer, and the short lists of expenses, machines and stock.
const QueryPlans office_statements{{
    {"the customer directory, every customer",
     customer_page_statement(CustomerPageRoute::every),
     directory_samples(""),
     {"customers"},
     {"idx_customers_listed"}},
    {"the customer directory, a search walking the list",
     customer_page_statement(CustomerPageRoute::walk),
     directory_samples(""),
     {"customers"},
     {"idx_customers_search"}},
    {"the customer directory, a search through the text index",
     customer_page_statement(CustomerPageRoute::text_index),
     directory_samples("{name customer_code} : \"ravi\" OR {phone alternate_phone} : \"ravi\"")},
    {"the recent orders of a customer",
     customer_recent_orders_statement(),
     {std::string("customer-1"), std::string("9876543210"), std::int64_t{10},
      std::int64_t{1767603600}}},
    {"the expenses of a period",
     "SELECT " + std::string(kExpenseColumns) +
         " FROM expenses e LEFT JOIN counter_accounts a ON a.id=e.created_by " + kExpenseCondition +
         " ORDER BY e.expense_date DESC,e.created_at DESC,e.id LIMIT ?4",
     {std::string("2026-01-01"), std::string("2026-01-31"), SampleValue{}, std::int64_t{200}}},
    {"the count and sum of the expenses of a period",
     "SELECT COUNT(*) AS matching,COALESCE(SUM(CAST(ROUND(e.amount*100) AS INTEGER)),0) AS "
     "total FROM expenses e " +
         kExpenseCondition,
     {std::string("2026-01-01"), std::string("2026-01-31"), std::string("Rent")}},
    {"the expense categories",
     "SELECT category FROM expenses GROUP BY category COLLATE NOCASE ORDER BY category COLLATE "
     "NOCASE",
     {}},
    {"the machines, next maintenance first",
     "SELECT " + std::string(kMachineColumns) +
         " FROM machines ORDER BY COALESCE(next_maintenance_date,'9999-12-31'),name COLLATE "
         "NOCASE,id",
     {}},
    {"the stock items by name",
     "SELECT " + std::string(kInventoryItemColumns) +
         " FROM inventory_items ORDER BY name COLLATE NOCASE,id",
     {}},
}};

}  // namespace
}  // namespace tavoline::testing
