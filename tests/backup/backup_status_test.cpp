// The backup status as the backup commands reply.

#include <gtest/gtest.h>

#include "backup/backup_status.h"
#include "testing/json_helpers.h"

namespace tavoline::records {
namespace {

using wire::testing::compact;

TEST(BackupStatus, MembersAndNulls) {
    EXPECT_EQ(compact(BackupStatus{"/data/backups", std::nullopt, std::nullopt,
                                   "2026-01-31T10:00:00+00:00"}),
              R"({"folder":"/data/backups","mirrorDir":null,"mirrorStatus":null,)"
              R"("lastBackupAt":"2026-01-31T10:00:00+00:00"})");
}

}  // namespace
}  // namespace tavoline::records
