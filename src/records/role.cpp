/*
 * Converts Role values to and from their stored names, and reads the role column of a database
 * row.
 */
#include "records/role.h"

#include <string>

namespace tavoline {

std::string_view role_name(Role role) {
    // Any value other than admin gives "staff"; with two enumerators, that is exactly staff.
    return role == Role::admin ? "admin" : "staff";
}

std::optional<Role> role_named(std::string_view name) {
    if (name == "admin") return Role::admin;
    if (name == "staff") return Role::staff;
    return std::nullopt;
}

Result<Role> read_role_column(const storage::Row& row) {
    auto text = row.text("role");
    // A missing or unreadable column passes on the row's own failure.
    if (!text) return std::move(text).failure();
    auto role = role_named(*text);
    // The message quotes the stored text, so a bad value can be found in the table.
    if (!role) return fail("column \"role\" holds \"" + *text + "\", which is no role");
    return *role;
}

}  // namespace tavoline
