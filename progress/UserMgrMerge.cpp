// The player's record merged with the server's copy: stars, high scores, map progress and gems.
#include "progress/UserMgr.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "core/LevelMgr.h"
#include "core/PageMgr.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "core/TavrinTools.h"
#include "map/MapAnimationsMgr.h"
#include "platform/Format.h"
#include "progress/GemsHelper.h"
#include "progress/RankMonitor.h"
#include "progress/UserMgrDetail.h"
#include "progress/UserStatsMgr.h"

namespace {

using Mode = GameModeMgr::Mode;

// Exactly five scores: a stored list of another length is cut or padded with zeros.
std::vector<int> FiveScores(std::vector<int> scores) {
    scores.resize(UserMgr::HIGH_SCORE_COUNT, 0);
    return scores;
}

}  // namespace

using namespace user_mgr_detail;

void UserMgr::SyncStars(Mode gameMode, int stars, int settledToSync) {
    if (gameMode != Mode::CLASSIC) {
        SetStars(gameMode, stars);
        return;
    }
    // The server's total holds what the post uploaded; stars earned while it travelled are not in it yet.
    const int pending =
        std::max(0, TavrinPrefs::GetInt(SP_STARS_CLASSIC_TO_SYNC, 0) - std::max(0, settledToSync));
    if (pending > 0)
        TavrinPrefs::SetInt(SP_STARS_CLASSIC_TO_SYNC, pending, false);
    else
        TavrinPrefs::DeleteKey(SP_STARS_CLASSIC_TO_SYNC);
    SetStars(gameMode, TavrinTools::SaturatingAdd(stars, pending));
}

void UserMgr::SyncHighScores(const std::string& cloudData) {
    std::vector<int> merged;
    bool upload = false;
    try {
        const auto parsed = TavrinTools::String2ArrayInt(cloudData, '|');
        if (parsed && parsed->size() == HIGH_SCORE_COUNT)
            merged = *parsed;
    } catch (...) {
        // Reported below with the received text.
    }
    if (merged.empty()) {
        Tavrin::HandleException(
            nullptr, "tvrID: " + std::to_string(GetUserGameID()) + " Invalid cloud highscores: " + cloudData);
        merged.assign(HIGH_SCORE_COUNT, 0);
        upload = true;
    }
    std::vector<int> local = FiveScores(GetAllUserHighScore());
    bool localRaised = false;
    for (std::size_t i = 0; i < local.size(); ++i) {
        if (merged[i] < local[i]) {
            merged[i] = local[i];
            upload = true;
        } else if (local[i] < merged[i]) {
            local[i] = merged[i];
            localRaised = true;
        }
    }
    if (upload) {
        TavrinPrefs::SetString(SP_USER_MAX_SCORE_TO_SYNC, TavrinTools::ArrayInt2String(merged, '|'), true);
    } else {
        TavrinPrefs::DeleteKey(SP_USER_MAX_SCORE_TO_SYNC);
        TavrinPrefs::Save();
    }
    if (localRaised)
        TavrinPrefs::SetString(SP_USER_MAX_SCORE, TavrinTools::ArrayInt2String(local, '|'), true);
}

void UserMgr::SyncData(const Body_User& bodyUser, const UserPostSent& sent) {
    const bool noAccount = GetUserGameID() <= 0;
    const bool returning = noAccount && GetHighestCompletedLevelFromCloudProgress(bodyUser.gp) > 0;
    if (noAccount)
        SetUserGameID(bodyUser.id, bodyUser.pd);
    if (GetUserGameID() != bodyUser.id) {
        Tavrin::HandleException(nullptr, "Invalid user to sync: " + std::to_string(GetUserGameID()) + " vs " +
                                             std::to_string(bodyUser.id));
        return;
    }
    // The reply holds the page the post asked for; the highest level may have moved on since it left.
    const int page = sent.mapPage ? *sent.mapPage : GetMapPageToSync();
    if (page == 0)
        TavrinPrefs::SetLong(SP_FULL_SYNC_TIMESTAMP, TavrinTools::GetNowMillis(), true);
    if (!bodyUser.ai.empty())
        SetAlternativeID(bodyUser.ai);
    SetProfileDescriptor(bodyUser.pd);
    SetAvatarID(Avatar::IsValid(bodyUser.av) ? static_cast<Avatar::ID>(bodyUser.av) : Avatar::ID::Default);
    SetReceiveEmailNews(bodyUser.en == 1);
    SyncCoins(bodyUser.co);
    SyncGems(bodyUser.ge);
    SyncHighScores(bodyUser.shs);
    SetCreationYearMonth(bodyUser.cd);
    SyncGameProgress(bodyUser.gp.empty() ? std::nullopt : std::optional<std::string>(bodyUser.gp), page);
    if (returning) {
        const DifficultyMgr::Difficulty difficulty = GetMaxDifficultyUnlocked();
        DifficultyMgr::SetDifficulty(Mode::MAP, difficulty);
        Tavrin::LogD(TAG,
                     platform::Format("Recovered account detected. Map difficulty reset to automatic value "
                                      "{0} after sync.",
                                      DifficultyMgr::GetDifficultyName(difficulty)));
    }
    RankMonitor::SyncRankShown();
    if (bodyUser.fs == 1)
        SetFullSyncFlag();
    SyncStars(Mode::CLASSIC, bodyUser.ss, sent.classicStarsToSync);
}

void UserMgr::SyncGameProgress(const std::optional<std::string>& cloudGameProgress, int mapPage) {
    std::string local = GetGameProgress();
    std::array<int, 2> range = GetRange2Sync();
    std::string cloud = cloudGameProgress.value_or("x");
    const bool fullMerge = mapPage <= 0;
    int first = 1;
    int last = 0;
    if (!fullMerge) {
        first = PageMgr::MAX_LEVELS_IN_PAGE * (mapPage - 1) + 1;
        last = PageMgr::MAX_LEVELS_IN_PAGE * mapPage;
        if (local.size() < static_cast<std::size_t>(last) + 1)
            local.resize(static_cast<std::size_t>(last) + 1, '0');
        if (cloud.size() < PageMgr::MAX_LEVELS_IN_PAGE)
            cloud.resize(PageMgr::MAX_LEVELS_IN_PAGE, '0');
    } else {
        last = static_cast<int>(local.size()) - 1;
        cloud.erase(0, 1);  // The format mark.
        if (cloud.size() < local.size() - 1)
            cloud.resize(local.size() - 1, '0');
    }

    bool changed = gameProgressUnsaved;
    int starSum = 0;
    int starred = 0;
    for (int level = first; level <= last; ++level) {
        char& localChar = local[static_cast<std::size_t>(level)];
        const char cloudChar = cloud[static_cast<std::size_t>(level - first)];
        if (StarDigit(localChar) == 0 && localChar != '0') {
            localChar = '0';
            changed = true;
        }
        const int localStars = StarDigit(localChar);
        const int cloudStars = StarDigit(cloudChar);
        if (cloudStars > localStars) {
            localChar = static_cast<char>('0' + cloudStars);
            changed = true;
        } else if (cloudStars < localStars) {
            // The server lacks this level: widen the range around it, never past it.
            range[0] = range[0] <= 0 ? level : std::min(range[0], level);
            range[1] = std::max(range[1], level);
        }
        const int higher = std::max(localStars, cloudStars);
        starSum += higher;
        if (higher >= 1)
            ++starred;
    }

    if (!fullMerge) {
        if (starred > 0)
            SetMaxLevelUnlocked(first + starred);
        if (changed)
            WriteGameProgress(local);
    } else {
        // Every level below the highest unlocked (or the one after the highest starred) counts as won.
        const int unlocked = GetMaxLevelUnlocked();
        int filledTo = unlocked;
        for (int i = static_cast<int>(local.size()) - 1; i >= 0; --i) {
            if (local[static_cast<std::size_t>(i)] != '0') {
                if (i >= filledTo)
                    filledTo = i + 1;
                break;
            }
        }
        for (int i = 0; i < filledTo && i < static_cast<int>(local.size()); ++i) {
            if (local[static_cast<std::size_t>(i)] == '0')
                local[static_cast<std::size_t>(i)] = '1';
        }
        if (filledTo > unlocked)
            SetMaxLevelUnlocked(filledTo);
        const bool reachedMaster = GetMaxLevelUnlocked() >= LevelMgr::FIRST_LEVEL_MASTER ||
                                   (local.size() > 400 && local[400] != '0');
        if (reachedMaster && !MapAnimationsMgr::HasPlayedMasterSequence()) {
            MapAnimationsMgr::SetPlayedMasterSequence();
            Tavrin::LogD(
                "SyncGameProgress",
                platform::Format("Secuencia del rango Master marcada como mostrada (nivel {0}).", 400));
        }
        ClearFullSyncFlag();
        SyncStars(Mode::MAP, starSum);
        UserStatsMgr::SyncWon(Mode::MAP, GetMaxLevelUnlocked() - 1);
        PageMgr::SetCurrentPage(PageMgr::GetLegacyMapPageToSync());
        // The fill alone is not worth a write; it goes to disk with the next change.
        if (changed)
            WriteGameProgress(local);
    }

    if (range[0] >= 1 && range[1] >= 1)
        StoreRange(range);
    else
        SyncGameProgressPage();
}

int UserMgr::GetHighestCompletedLevelFromCloudProgress(const std::string& cloudGameProgress) {
    for (std::size_t i = cloudGameProgress.size(); i-- > 1;) {
        if (StarDigit(cloudGameProgress[i]) > 0)
            return static_cast<int>(i);
    }
    return 0;
}

void UserMgr::SyncGems(int value) {
    // The server's balance already counts every delta it confirmed; the ones still pending or in flight
    // travel on and the server applies them to its own balance. What it sends is held to the wallet's
    // range: a negative balance or one past the cap is no balance a player can hold.
    SetGems(std::clamp(value, 0, GemsHelper::GetMaxGems()));
}

void UserMgr::SyncCoins(int value) {
    TavrinPrefs::SetInt(SP_USER_COINS, value, true);
}
