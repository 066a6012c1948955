// The player's record, its map progress: the stars of every map level, the range still to upload and the
// previous app's progress.
#include "progress/UserMgr.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "board/Lives.h"
#include "core/PageMgr.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "core/TavrinTools.h"
#include "core/UserData.h"
#include "online/WSManager.h"
#include "platform/Format.h"
#include "progress/UserMgrDetail.h"
#include "progress/UserStatsMgr.h"

namespace {

using Mode = GameModeMgr::Mode;

// Keeps the stars of the map levels as one text of digits, cached in gameProgress and stored in
// the GAME_PROGRESS row. GetGameProgress fills the cache; UpdateGameProgress raises one digit,
// hands the whole text to WriteGameProgress, widens the stored range of levels still to upload and
// then starts a sync. If that range cannot be read, the full sync flag takes its place. The import
// of old progress fills the same cache and row, and gameProgressUnsaved marks a cached change that
// the row does not hold yet.
std::string RangeText(const std::array<int, 2>& range) {
    return std::to_string(range[0]) + "|" + std::to_string(range[1]);
}

}  // namespace

using namespace user_mgr_detail;

// Map progress.

const std::string& UserMgr::DEFAULT_GAME_PROGRESS() {
    // Built in place: GCC 12 warns falsely (-Wrestrict) about "3" + std::string(n, '0').
    static const std::string progress = [] {
        // Level n sits at index n because index 0 holds the mark '3'; with 4 levels the text is
        // "30000".
        std::string text(static_cast<std::size_t>(PageMgr::GetTotalLevels()) + 1, '0');
        text[0] = '3';
        return text;
    }();
    return progress;
}

std::string UserMgr::GetGameProgress() {
    // Once filled, the cache answers without touching the file, so a change to the row must also
    // go through gameProgress to be seen here.
    if (gameProgress)
        return *gameProgress;
    std::string text;
    try {
        if (UserData::FileExist()) {
            const std::optional<std::string> row = UserData::ReadData(UserData::RowData::GAME_PROGRESS, true);
            if (row)
                text = *row;
        }
    } catch (...) {
        Tavrin::HandleException(std::current_exception());
        text.clear();
    }
    const std::string& defaultProgress = DEFAULT_GAME_PROGRESS();
    if (text.empty())
        text = defaultProgress;
    else if (text.size() < defaultProgress.size())
        text.resize(defaultProgress.size(), '0');
    gameProgress = text;
    return text;
}

bool UserMgr::WriteGameProgress(const std::string& progress) {
    // The cache is set before the save, so later reads see the new stars even when the save
    // throws.
    gameProgress = progress;
    try {
        UserData::SaveData(progress, UserData::RowData::GAME_PROGRESS, true);
        gameProgressUnsaved = false;
        return true;
    } catch (...) {
        // The cache keeps the change; the next write of the row carries it.
        gameProgressUnsaved = true;
        Tavrin::HandleException(std::current_exception());
        return false;
    }
}

bool UserMgr::UpdateGameProgress(int levelID, int lastStars, bool fromGameOver) {
    std::string progress = GetGameProgress();
    // Index 0 is the mark and not a level, so level 0 is refused along with levels past the end of
    // the text.
    if (levelID <= 0 || levelID >= static_cast<int>(progress.size())) {
        Tavrin::HandleException(std::make_exception_ptr(std::out_of_range(
            "lvl:" + std::to_string(levelID) + " gameProgressLength:" + std::to_string(progress.size()))));
        return false;
    }
    const int stored = StarDigit(progress[static_cast<std::size_t>(levelID)]);
    // Stars are only ever raised. A result that is no better, or one above TOTAL_LIVES, returns
    // true because there is nothing to write.
    if (stored >= lastStars || lastStars > Lives::TOTAL_LIVES)
        return true;
    // Only the gain is added: going from 1 star to 3 adds 2, so replaying a level does not count
    // its old stars twice.
    if (fromGameOver)
        AddStars(Mode::MAP, lastStars - stored);
    progress[static_cast<std::size_t>(levelID)] = static_cast<char>('0' + lastStars);
    const bool written = WriteGameProgress(progress);
    // A bound of 0 means that no level is waiting. From 0|0, level 7 gives 7|7; from 5|8, level 12
    // gives 5|12 and level 6 changes nothing. The range grows even after a failed write, since the
    // cache already holds the new stars.
    std::array<int, 2> range = GetRange2Sync();
    if (range[0] <= 0 || range[0] > levelID)
        range[0] = levelID;
    if (range[1] <= 0 || range[1] < levelID)
        range[1] = levelID;
    StoreRange(range);
    SetMaxLevelUnlocked(levelID + 1);
    // The stars and the range are stored by now, so a sync that throws is reported and does not
    // alter the result.
    try {
        WSManager::Instance().DoGameProgressSync();
    } catch (...) {
        Tavrin::HandleException(std::current_exception());
    }
    return written;
}

std::array<int, 2> UserMgr::GetRange2Sync() {
    try {
        const auto values =
            TavrinTools::String2ArrayInt(TavrinPrefs::GetString(SP_USER_GAME_PROGRESS_R2S, "0|0"), '|');
        // "0|0" passes and means nothing to upload. A single number, a negative start or a
        // reversed pair such as "8|5" falls through to the reset below.
        if (values && values->size() >= 2 && (*values)[0] >= 0 && (*values)[1] >= (*values)[0])
            return {(*values)[0], (*values)[1]};
    } catch (...) {
        // A part that is no number makes the range invalid, as below.
    }
    // Which levels the server lacks is unknown now: only a full merge finds out.
    TavrinPrefs::DeleteKey(SP_USER_GAME_PROGRESS_R2S);
    SetFullSyncFlag();
    return {0, 0};
}

void UserMgr::StoreRange(const std::array<int, 2>& range) {
    TavrinPrefs::SetString(SP_USER_GAME_PROGRESS_R2S, RangeText(range), true);
}

void UserMgr::SyncGameProgressPage() {
    TavrinPrefs::DeleteKey(SP_USER_GAME_PROGRESS_R2S);
    TavrinPrefs::Save();
}

// A range widened while the post travelled no longer equals the sent one and is kept: after
// sending 5|8, a stored 5|9 stays for the next upload.
void UserMgr::SyncGameProgressPage(const std::array<int, 2>& sentRange) {
    if (GetRange2Sync() == sentRange)
        SyncGameProgressPage();
}

void UserMgr::SetFullSyncFlag() {
    TavrinPrefs::SetBool(SP_FULL_SYNC, true, true);
}

bool UserMgr::GetFullSyncFlag() {
    return TavrinPrefs::GetBool(SP_FULL_SYNC, false);
}

void UserMgr::ClearFullSyncFlag() {
    TavrinPrefs::DeleteKey(SP_FULL_SYNC);
    TavrinPrefs::Save();
}

// Page 0 asks for the whole map, which SyncGameProgress treats as a full merge; other values
// select one page.
int UserMgr::GetMapPageToSync() {
    return GetFullSyncFlag() ? 0 : PageMgr::GetLegacyMapPageToSync();
}

bool UserMgr::MigrateLegacyMapProgressIfNeeded() {
    try {
        const std::optional<std::string> row = UserData::ReadData(UserData::RowData::GAME_PROGRESS, true);
        if (row && !row->empty())
            return false;
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "LegacyMapProgress: read current file progress");
    }
    // Read as text because the key can hold either a gem balance or old progress;
    // TryNormalizeLegacyMapProgress tells them apart.
    const std::string raw = TavrinPrefs::GetString(SP_USER_GEMS, "");
    std::string normalized;
    if (raw.empty() || !TryNormalizeLegacyMapProgress(raw, normalized))
        return false;
    try {
        // The row is what tells the next start that the import is done, so it is written last: a kill
        // before it leaves the row empty and the whole import runs again (each step below sets, never adds).
        gameProgress = normalized;
        // Stays true until SaveData returns. If a step throws before that, the next
        // SyncGameProgress sees the flag and writes the cached text.
        gameProgressUnsaved = true;
        int stars = 0;
        int won = 0;
        for (std::size_t i = 1; i < normalized.size(); ++i) {
            const int digit = StarDigit(normalized[i]);
            stars += digit;
            // Ends as the highest level with a star, even if lower ones have none: "30201" gives
            // won 3 - no, the digit at index 4 is 1, so won is 4 and level 5 is unlocked.
            if (digit > 0)
                won = static_cast<int>(i);
        }
        SyncStars(Mode::MAP, stars);
        if (won > 0) {
            SetMaxLevelUnlocked(won + 1);
            UserStatsMgr::SyncWon(Mode::MAP, won);
        }
        TavrinPrefs::Save();
        UserData::SaveData(normalized, UserData::RowData::GAME_PROGRESS, true);
        gameProgressUnsaved = false;
        // The old text is the source for a repeated import, so it is kept until the row has been
        // saved.
        TavrinPrefs::DeleteKey(SP_USER_GEMS);
        TavrinPrefs::Save();
        Tavrin::LogD(
            "LegacyMigration",
            platform::Format("Migrated legacy map progress from sp8g to UserData.GAME_PROGRESS (len={0}, "
                             "stars={1}).",
                             normalized.size(), stars));
        return true;
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "LegacyMapProgress: write migrated data");
        return false;
    }
}

// On false, normalizedProgress keeps whatever the caller had in it.
bool UserMgr::TryNormalizeLegacyMapProgress(const std::string& rawProgress, std::string& normalizedProgress) {
    // The key now holds the gem balance, at most "30": a text that short is a balance, not old progress.
    if (rawProgress.size() <= 3)
        return false;
    std::string text = rawProgress;
    if (text[0] == 'x')
        text[0] = '3';
    if (text[0] != '3')
        return false;
    // One character outside '0' to '3' rejects the whole text, so no partly read progress is
    // imported.
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '3')
            return false;
    }
    // Brings the text to one digit per level plus the mark: with 6 levels "x120" becomes
    // "3120000".
    text.resize(DEFAULT_GAME_PROGRESS().size(), '0');
    normalizedProgress = std::move(text);
    return true;
}
