// The daily-challenge record's trophy counts and reset.
#include "challenges/UserDCMgr.h"

#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"

int UserDCMgr::GetTotalTrophyCount() {
    return TavrinPrefs::GetInt(SP_DC_TROPHY_COUNT, 0);
}

int UserDCMgr::GetTrophyCount(TrophyType type) {
    int count = 0;
    const bool anyColourStored = TavrinPrefs::TryGetIntSilent(SP_DC_TROPHY_GOLD, count) ||
                                 TavrinPrefs::TryGetIntSilent(SP_DC_TROPHY_SILVER, count) ||
                                 TavrinPrefs::TryGetIntSilent(SP_DC_TROPHY_BRONZE, count);
    switch (type) {
        case TrophyType::GOLD:
            return anyColourStored ? TavrinPrefs::GetInt(SP_DC_TROPHY_GOLD, 0) : GetTotalTrophyCount();
        case TrophyType::SILVER:
            return anyColourStored ? TavrinPrefs::GetInt(SP_DC_TROPHY_SILVER, 0) : 0;
        case TrophyType::BRONZE:
            return anyColourStored ? TavrinPrefs::GetInt(SP_DC_TROPHY_BRONZE, 0) : 0;
    }
    return 0;
}

void UserDCMgr::Reset() {
    TavrinPrefs::DeleteKeys({SP_DC_PROGRESS_TO_SYNC, SP_DC_TROPHIES_TO_SYNC, SP_DC_TROPHIES,
                             SP_DC_TROPHY_COUNT, SP_DC_TROPHY_GOLD, SP_DC_TROPHY_SILVER,
                             SP_DC_TROPHY_BRONZE});
}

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
