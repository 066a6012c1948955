// The player record's account id, wallet keys and the import of the previous version's map progress.
#include <algorithm>
#include <exception>
#include <string>

#include "core/PageMgr.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "core/UserData.h"
#include "platform/Format.h"
#include "platform/PreferenceBackend.h"
#include "progress/UserMgr.h"

namespace {
// Reads and writes single account and wallet values straight through TavrinPrefs, and turns an old
// progress text kept under the gem key into the GAME_PROGRESS row. The import first checks that
// the row is empty, then normalizes the raw text, saves it, derives the star total and the highest
// won level from its digits, and last deletes the gem key. Unlocking goes through
// SetMaxLevelUnlocked, which also decides whether the difficulty dialog is due.
constexpr int kCheckDifficultyInterval[] = {2, 7, 15, 25, 50, 75};
}  // namespace

int UserMgr::GetUserGameID() {
    return TavrinPrefs::GetInt(SP_USER_GAME_ID, 0);
}

bool UserMgr::HasAlternativeID() {
    const std::optional<std::string> id = GetAlternativeID();
    return id && !id->empty();
}

void UserMgr::SetFullSyncFlag() {
    TavrinPrefs::SetBool(SP_FULL_SYNC, true, true);
}

int UserMgr::GetMapDifficultyLastChangeLevel() {
    return TavrinPrefs::GetInt(SP_LEVEL_LAST_DIFFICULTY_CHANGE, 1);
}

void UserMgr::SetMaxLevelUnlocked(int level) {
    // The stored level never goes down, and an equal level returns here too, so a repeated call
    // cannot raise the dialog flag again.
    if (TavrinPrefs::GetInt(SP_MAX_LEVEL_UNLOCKED, 1) >= level)
        return;
    TavrinPrefs::SetInt(SP_MAX_LEVEL_UNLOCKED, level, true);
    const int lastChange = GetMapDifficultyLastChangeLevel();
    for (int step : kCheckDifficultyInterval) {
        // The match is exact: with the last change at level 10, unlocking 12, 17, 25, 35, 60 or 85
        // sets the flag.
        if (level == lastChange + step) {
            TavrinPrefs::SetBool(SP_SHOW_DIFFICULTY_DIALOG, true, true);
            break;
        }
    }
}

// Replaces the total instead of adding to it, so running it twice gives the same number; modes
// other than MAP change nothing.
void UserMgr::SyncStars(GameModeMgr::Mode gameMode, int stars) {
    if (gameMode == GameModeMgr::Mode::MAP)
        TavrinPrefs::SetInt(SP_STARS_MAP, stars, true);
}

int UserMgr::GetCoins() {
    return TavrinPrefs::GetInt(SP_USER_COINS, 0);
}

int UserMgr::GetGems() {
    return TavrinPrefs::GetInt(SP_USER_GEMS, 3);
}

void UserMgr::SetGems(int value) {
    TavrinPrefs::SetInt(SP_USER_GEMS, value, true);
}

void UserMgr::SyncGems(int value) {
    SetGems(value);
}

void UserMgr::ClearGemsToSyncState() {
    TavrinPrefs::DeleteKeys({SP_USER_GEMS_TO_SYNC, SP_USER_GEMS_TO_SYNC_INFLIGHT,
                             SP_USER_GEMS_TO_SYNC_INFLIGHT_OWNER, SP_USER_GEMS_TO_SYNC_INFLIGHT_TS});
    TavrinPrefs::Save();
}

bool UserMgr::TryNormalizeLegacyMapProgress(const std::string& rawProgress, std::string& normalizedProgress) {
    normalizedProgress.clear();
    if (rawProgress.size() < 2 || (rawProgress[0] != '3' && rawProgress[0] != 'x'))
        return false;
    if (!std::all_of(rawProgress.begin() + 1, rawProgress.end(), [](char c) { return c >= '0' && c <= '3'; }))
        return false;
    std::string text = rawProgress;
    text[0] = '3';
    // Index 0 holds the mark, hence the extra character. With 5 levels "x213" becomes "321300"; a
    // longer text is cut.
    text.resize(static_cast<std::size_t>(PageMgr::GetTotalLevels()) + 1, '0');
    normalizedProgress = std::move(text);
    return true;
}

bool UserMgr::MigrateLegacyMapProgressIfNeeded() {
    try {
        const std::optional<std::string> current = UserData::ReadData(UserData::RowData::GAME_PROGRESS, true);
        if (current && !current->empty())
            return false;
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "LegacyMapProgress: read current file progress");
    }
    // Read raw: the gem reader would take the old progress text for a damaged number and delete it.
    const std::string raw = TavrinPrefs::GetString(SP_USER_GEMS, "");
    std::string progress;
    if (raw.empty() || !TryNormalizeLegacyMapProgress(raw, progress))
        return false;
    try {
        UserData::SaveData(progress, UserData::RowData::GAME_PROGRESS, true);
        int stars = 0;
        int won = 0;
        // The index is the level number. For "3210" the stars add up to 3 and won ends at 2, so
        // level 3 is unlocked.
        for (std::size_t i = 1; i < progress.size(); ++i) {
            stars += progress[i] - '0';
            if (progress[i] > '0')
                won = static_cast<int>(i);
        }
        SyncStars(GameModeMgr::Mode::MAP, stars);
        if (won > 0)
            SetMaxLevelUnlocked(won + 1);
        // The old text goes only after the row is saved; if SaveData throws, it is still there for
        // another attempt.
        TavrinPrefs::DeleteKey(SP_USER_GEMS);
        TavrinPrefs::Save();
        Tavrin::LogD(
            "LegacyMigration",
            platform::Format("Migrated legacy map progress from sp8g to UserData.GAME_PROGRESS (len={0}, "
                             "stars={1}).",
                             progress.size(), stars));
        return true;
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "LegacyMapProgress: write migrated data");
        return false;
    }
}
