#include "accounts/admin_pin_reset_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "accounts/account_pins.h"
#include "session/audit_writer.h"
#include "session/handler_helpers.h"
#include "storage/database_error.h"
#include "storage/database_files.h"
#include "storage/write_gate.h"
#include "support/clock.h"
#include "support/unique_fd.h"
#include "support/utf8.h"
#include "support/uuid.h"
#include "wire/row_fields.h"

namespace tavoline {
namespace {

constexpr const char* kCutOffText = "the text file is cut off";
constexpr const char* kNotTextText = "the text file is not valid text";
constexpr const char* kTooLargeText = "the text file is far too large to hold only a PIN";

// No PIN file comes near this size: a PIN, its white space and a byte-order mark. A larger file
// is refused without reading it whole, so a huge one cannot exhaust memory at every start.
constexpr std::size_t kMaxResetFileBytes = 4096;

struct ResetFileBytes {
    std::string bytes;
    bool too_large = false;
};

// The whole file (or, when it is too large, its first bytes), or the reason it could not be read.
// Anything but a regular file (a link, a folder, a pipe) is refused: the file decides an
// administrator's PIN.
Result<ResetFileBytes> read_reset_file(const std::filesystem::path& path) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (!fd) {
        if (errno == ELOOP) return fail("it is not a regular file");
        return fail(storage::system_error_text(errno));
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return fail(storage::system_error_text(errno));
    if (!S_ISREG(info.st_mode)) return fail("it is not a regular file");
    ResetFileBytes file;
    char buffer[4096];
    // The size is not trusted: the file may grow while it is read.
    while (file.bytes.size() <= kMaxResetFileBytes) {
        ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return fail(storage::system_error_text(errno));
        }
        if (got == 0) break;
        file.bytes.append(buffer, static_cast<std::size_t>(got));
    }
    file.too_large = file.bytes.size() > kMaxResetFileBytes;
    return file;
}

std::string not_reset(std::string_view why) {
    return "The administrator PIN was not reset (" + std::string(why) +
           "). The file was deleted; create it again and restart.";
}

// Steps that write: the oldest administrator gets the PIN, is switched on again and loses any
// lock-out, all in one transaction with its audit row.
std::string reset_oldest_administrator(const DatabaseState& state, const std::string& pin) {
    auto transaction = begin_counter_write(state);
    if (!transaction) return not_reset(transaction.message());
    storage::Connection& connection = transaction->connection();

    auto row = connection.query_first(
        "SELECT id FROM counter_accounts WHERE role='admin' ORDER BY created_at LIMIT 1");
    if (!row) return not_reset(db_error_text(row.message()));
    if (!*row) {
        return "The administrator PIN was not reset: no administrator exists yet, so there is "
               "nothing to reset. The file was deleted.";
    }
    std::string id;
    auto read = wire::RowFields(**row).text("id", id).status();
    if (!read) return not_reset(read.message());

    std::string salt = new_uuid_text();
    std::string now = rfc3339_utc(clock_now());
    if (auto account = run_statement(
            connection,
            "UPDATE counter_accounts SET pin_hash=?,pin_salt=?,active=1,failed_attempts=0,"
            "locked_until=NULL,updated_at=? WHERE id=?",
            {hash_pin(pin, salt), salt, now, id});
        !account) {
        return not_reset(account.message());
    }
    // Sign-in never reads the older table, and a single digest of the real PIN there would give
    // the PIN away from any copy of the database: the row gets credentials no PIN matches.
    LegacyCredentials legacy = random_legacy_credentials();
    if (auto user = run_statement(connection,
                                  "UPDATE local_users SET pin_hash=?,pin_salt=?,updated_at=? "
                                  "WHERE id=?",
                                  {legacy.hash, legacy.salt, now, id});
        !user) {
        return not_reset(user.message());
    }
    if (auto audit = write_counter_audit_bare(*transaction, id, "admin_pin_reset_by_file",
                                              "account", id, now);
        !audit) {
        return not_reset(audit.message());
    }
    if (auto committed = commit_write(*transaction); !committed) {
        return not_reset(committed.message());
    }
    return "The administrator PIN was reset from reset-admin-pin.txt.";
}

}  // namespace

Result<std::string> decode_utf16_text(std::string_view bytes, bool big_endian) {
    if (bytes.size() % 2 != 0) return fail(kCutOffText);
    auto unit_at = [&](std::size_t i) {
        auto first = static_cast<std::uint8_t>(bytes[i]);
        auto second = static_cast<std::uint8_t>(bytes[i + 1]);
        return big_endian ? static_cast<char16_t>((first << 8) | second)
                          : static_cast<char16_t>((second << 8) | first);
    };
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        char16_t unit = unit_at(i);
        if (unit >= 0xDC00 && unit <= 0xDFFF) return fail(kNotTextText);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 2 >= bytes.size()) return fail(kNotTextText);
            char16_t low = unit_at(i + 2);
            if (low < 0xDC00 || low > 0xDFFF) return fail(kNotTextText);
            append_utf8(text, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                                  (static_cast<char32_t>(low) - 0xDC00));
            i += 2;
        } else {
            append_utf8(text, unit);
        }
    }
    return text;
}

Result<std::string> decode_reset_file_text(std::string_view bytes) {
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFF\xFE") {
        return decode_utf16_text(bytes.substr(2), false);
    }
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFE\xFF") {
        return decode_utf16_text(bytes.substr(2), true);
    }
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    if (!is_valid_utf8(bytes)) return fail(kNotTextText);
    return std::string(bytes);
}

std::optional<std::string> apply_pin_reset_file(const DatabaseState& state) {
    auto folder = storage::database_folder(state.database_path);
    if (!folder) return std::nullopt;
    std::filesystem::path path = *folder / kPinResetFileName;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return std::nullopt;

    auto bytes = read_reset_file(path);
    if (!bytes) {
        return "The administrator PIN was not reset: the file could not be read (" +
               bytes.message() + ").";
    }
    // Deleted before its content is used: a file that stayed would reset the PIN at every start.
    if (::unlink(path.c_str()) != 0) {
        return "The administrator PIN was not reset: the file could not be deleted (" +
               storage::system_error_text(errno) +
               "), and a file that stays behind would be applied at every start. Delete "
               "reset-admin-pin.txt and try again.";
    }
    (void)storage::sync_directory(*folder);

    auto text = bytes->too_large ? Result<std::string>(fail(kTooLargeText))
                                 : decode_reset_file_text(bytes->bytes);
    if (!text) {
        return "The administrator PIN was not reset: " + text.message() +
               ". The file was deleted. Save it as plain text containing only the PIN.";
    }
    std::string pin = trim_white_space(*text);
    if (auto valid = validate_account_input({"Administrator", pin}); !valid) {
        return "The administrator PIN was not reset: " + valid.message() + " The file was deleted.";
    }
    return reset_oldest_administrator(state, pin);
}

}  // namespace tavoline
