// The player's daily-challenge progress and trophies. What stands so far: the two start-up migration
// operations, which find nothing to do until the progress and trophy record exists.
#pragma once

class UserDCMgr {
  public:
    UserDCMgr() = delete;

    // Moves the previous app's current-month progress into the month file; true when it moved something.
    static bool MigrateLegacyCurrentMonthProgressIfNeeded();
    // Recounts the trophy counters from the stored trophy text; true when it recounted.
    static bool RebuildLegacyTrophyCountersAfterMigration();
};
