/*
 * Opens the read transaction of a read-only command. It first checks that someone is signed in,
 * then begins a reader-pool read and confirms the account inside it. An admin read also requires
 * the confirmed role to be admin.
 */
#include "session/command_read.h"

#include "session/session_checks.h"
#include "storage/writer_reads.h"

namespace tavoline {

Result<CommandRead> begin_command_read(const DatabaseState& state, CounterSession& session) {
    // This check runs before any connection is taken, so a signed-out caller never touches the
    // pool.
    if (auto signed_in = session_role_check(session, {}); !signed_in) {
        return std::move(signed_in).failure();
    }
    auto read = begin_reader_read(state);
    if (!read) return std::move(read).failure();
    // The account read is the read's first statement: the snapshot every later one sees starts
    // here.
    auto account = confirm_session_on(read->connection(), session);
    if (!account) return std::move(account).failure();
    return CommandRead{std::move(*read), std::move(*account)};
}

Result<CommandRead> begin_admin_read(const DatabaseState& state, CounterSession& session,
                                     std::string_view action) {
    auto read = begin_command_read(state, session);
    // The role tested is the one just confirmed inside the read, not the role cached at sign-in.
    if (read && read->account.role != Role::admin) {
        return fail("Administrator access is required to " + std::string(action) + ".");
    }
    // Failures from begin_command_read pass through unchanged. On refusal the read is dropped and
    // so rolled back.
    return read;
}

}  // namespace tavoline
