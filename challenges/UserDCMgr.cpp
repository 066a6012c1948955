// Start-up migration operations of the daily-challenge record.
#include "challenges/UserDCMgr.h"

#include "core/Tavrin.h"

// Neither the month file's progress nor the trophy counters are kept yet: there is nowhere to move the
// old values to, so both leave the copied preferences as they are and report that nothing changed.
bool UserDCMgr::MigrateLegacyCurrentMonthProgressIfNeeded() {
    Tavrin::LogD("LegacyMigration", "DC progress: the month record is not kept yet; nothing moved.");
    return false;
}

bool UserDCMgr::RebuildLegacyTrophyCountersAfterMigration() {
    Tavrin::LogD("LegacyMigration", "DC trophies: the trophy counters are not kept yet; nothing recounted.");
    return false;
}
