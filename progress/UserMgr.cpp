// The player's record: account, profile, stars, high scores, map level and rank, the map progress and its
// merge, the gem wallet, and the player reset.
#include "progress/UserMgr.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "ads/RevenueTracker.h"
#include "board/Game_Events.h"
#include "board/Lives.h"
#include "board/YozAssistMgr.h"
#include "challenges/DailyScoreBoosterMgr.h"
#include "challenges/EventCompetitiveAuditLog.h"
#include "challenges/UserDCMgr.h"
#include "challenges/UserEventData.h"
#include "challenges/UserEventHistory.h"
#include "core/DCData.h"
#include "core/DebugMgr.h"
#include "core/LevelData.h"
#include "core/LevelMgr.h"
#include "core/PageMgr.h"
#include "core/RunState.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "core/TavrinTools.h"
#include "core/UserData.h"
#include "map/MapAnimationsMgr.h"
#include "map/PooledScrollRectBase.h"
#include "online/WSManager.h"
#include "platform/CivilTime.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "progress/AchievementMgr.h"
#include "progress/BadgeMgr.h"
#include "progress/GemsHelper.h"
#include "progress/RankMonitor.h"
#include "progress/UserStatsMgr.h"

namespace {

using Mode = GameModeMgr::Mode;

bool OverrideIdActive() {
    return Tavrin::TEST_MODE && DebugMgr::OVERRIDE_USER_GAME_ID > 0;
}

const char* StarsKey(Mode gameMode) {
    switch (gameMode) {
        case Mode::MAP:
            return UserMgr::SP_STARS_MAP;
        case Mode::CLASSIC:
            return UserMgr::SP_STARS_CLASSIC;
        case Mode::DAILY_CHALLENGE:
            return UserMgr::SP_STARS_DAILY_CHALLENGE;
        case Mode::EVENT:
            return UserMgr::SP_STARS_EVENT;
        default:
            return nullptr;
    }
}

int LocalDateNumber() {
    return platform::CivilTime::FromUnixMs(
               platform::DeviceClock::ToLocalWallClockMs(platform::DeviceClock::NowUtcMs()))
        .DateNumber();
}

// Exactly five scores: a stored list of another length is cut or padded with zeros.
std::vector<int> FiveScores(std::vector<int> scores) {
    scores.resize(UserMgr::HIGH_SCORE_COUNT, 0);
    return scores;
}

// A star digit's value; anything but '0' to '3' counts as no stars.
int StarDigit(char c) {
    return c >= '0' && c <= '3' ? c - '0' : 0;
}

std::string RangeText(const std::array<int, 2>& range) {
    return std::to_string(range[0]) + "|" + std::to_string(range[1]);
}

}  // namespace

UserMgr& UserMgr::Instance() {
    if (!instance)
        instance.reset(new UserMgr());
    return *instance;
}

void UserMgr::UserSignedIn_Method() {
    On_UserSignedIn.Raise();
}

void UserMgr::UserSignedOut_Method() {
    On_UserSignedOut.Raise();
}

// Account.

int UserMgr::GetUserGameID() {
    if (OverrideIdActive())
        return DebugMgr::OVERRIDE_USER_GAME_ID;
    UserMgr& self = Instance();
    if (self.userGameID < 0)
        self.userGameID = TavrinPrefs::GetInt(SP_USER_GAME_ID, 0);
    return self.userGameID;
}

void UserMgr::SetUserGameID(int newUserGameID, const std::optional<std::string>& profileDescriptor) {
    if (OverrideIdActive() || newUserGameID <= 0 || newUserGameID == GetUserGameID())
        return;
    try {
        TavrinPrefs::SetInt(SP_USER_GAME_ID, newUserGameID, true);
        SetProfileDescriptor(profileDescriptor);
        Instance().userGameID = newUserGameID;
    } catch (...) {
        Tavrin::HandleException(std::current_exception(),
                                "newUserGameID: " + std::to_string(newUserGameID) +
                                    " profileDescriptor: " + profileDescriptor.value_or(""));
        return;
    }
    UserSignedIn_Method();
}

bool UserMgr::NeedsSync() {
    return !IsSynchronized() && GetUserGameID() > 0;
}

bool UserMgr::IsSynchronized() {
    return Instance().isSynchronized;
}

void UserMgr::SetSynchronized(bool value) {
    Instance().isSynchronized = value;
}

// Profile.

std::optional<std::string> UserMgr::GetProfileDescriptor() {
    return TavrinPrefs::GetString(SP_PROFILE_DESCRIPTOR, std::nullopt);
}

std::string UserMgr::GetProfileDescriptor(const std::string& defaultProfileDescriptor) {
    return TavrinPrefs::GetString(SP_PROFILE_DESCRIPTOR, defaultProfileDescriptor);
}

void UserMgr::SetProfileDescriptor(const std::optional<std::string>& newProfileDescriptor) {
    // The store refuses an empty text and keeps the previous nickname.
    if (newProfileDescriptor)
        TavrinPrefs::SetString(SP_PROFILE_DESCRIPTOR, *newProfileDescriptor, true);
}

std::optional<std::string> UserMgr::GetAlternativeID() {
    try {
        return TavrinPrefs::GetString(SP_ALTERNATIVE_ID, std::nullopt);
    } catch (...) {
        // The store repairs damaged entries itself; this is the last line should it ever throw.
        try {
            TavrinPrefs::DeleteKey(SP_ALTERNATIVE_ID);
        } catch (...) {
        }
        return std::nullopt;
    }
}

void UserMgr::SetAlternativeID(const std::string& email) {
    if (email.empty())
        return;
    TavrinPrefs::SetString(SP_ALTERNATIVE_ID, email, true);
    hasAlternativeID = true;
}

bool UserMgr::HasAlternativeID() {
    if (!hasAlternativeID) {
        const std::optional<std::string> stored = GetAlternativeID();
        hasAlternativeID = stored && !stored->empty();
    }
    return *hasAlternativeID;
}

bool UserMgr::GetReceiveEmailNews() {
    UserMgr& self = Instance();
    if (!self.receiveEmailNews)
        self.receiveEmailNews = TavrinPrefs::GetBool(SP_EMAIL_NEWS, false);
    return *self.receiveEmailNews;
}

void UserMgr::SetReceiveEmailNews(bool value) {
    Instance().receiveEmailNews = value;
    if (value) {
        TavrinPrefs::SetBool(SP_EMAIL_NEWS, true, true);
    } else {
        TavrinPrefs::DeleteKey(SP_EMAIL_NEWS);
        TavrinPrefs::Save();
    }
}

Avatar::ID UserMgr::GetAvatarID() {
    const int stored = TavrinPrefs::GetInt(SP_AVATAR_ID, 0);
    return Avatar::IsValid(stored) ? static_cast<Avatar::ID>(stored) : Avatar::ID::Default;
}

void UserMgr::SetAvatarID(Avatar::ID avatarID) {
    TavrinPrefs::SetInt(SP_AVATAR_ID, static_cast<int>(avatarID), true);
    Tavrin::LogD("UserMgr", platform::Format("Avatar actualizado a {0}", Avatar::GetName(avatarID)));
    Avatar::RaiseAvatarChanged(avatarID);
}

std::optional<std::string> UserMgr::GetPlayGames_ID() {
    if (OverrideIdActive())
        return std::string("test");
    return TavrinPrefs::GetString(SP_PLAY_GAMES_ID, std::nullopt);
}

std::optional<std::string> UserMgr::GetPlayGames_Name() {
    return TavrinPrefs::GetString(SP_PLAY_GAMES_NAME, std::nullopt);
}

std::string UserMgr::GetAccountsConnectedData() {
    const auto mark = [](bool connected) { return connected ? std::string("\u2713") : std::string("x"); };
    const std::optional<std::string> playGamesId = GetPlayGames_ID();
    return mark(GetUserGameID() > 0) + mark(playGamesId && !playGamesId->empty()) + mark(HasAlternativeID());
}

void UserMgr::SetCreationYearMonth(int creationDate) {
    // The game's first day; earlier numbers are no creation date.
    if (creationDate <= 20170607)
        return;
    TavrinPrefs::SetInt(SP_CREATION_DATE, creationDate, true);
    RevenueTracker::ResolveNewUserFromAccountCreationDate(creationDate);
}

int UserMgr::GetCreationDate() {
    try {
        return TavrinPrefs::GetInt(SP_CREATION_DATE, Tavrin::GetServerDate());
    } catch (...) {
        return LocalDateNumber();
    }
}

int UserMgr::GetCreationYearMonth() {
    try {
        return TavrinPrefs::GetInt(SP_CREATION_DATE, Tavrin::GetServerDate()) / 100;
    } catch (...) {
        return LocalDateNumber() / 100;
    }
}

// Stars.

int UserMgr::GetStars(Mode gameMode) {
    switch (gameMode) {
        case Mode::MAP:
        case Mode::CLASSIC:
        case Mode::DAILY_CHALLENGE:
            return TavrinPrefs::GetInt(StarsKey(gameMode), 0);
        case Mode::EVENT: {
            int stars = TavrinPrefs::GetInt(SP_STARS_EVENT, 0);
            // The running event's stars join the completed events' once it is completed.
            const UserEventData* current = UserEventData::Instance();
            if (current != nullptr && !current->IsCompleted)
                stars += current->Stars;
            return stars;
        }
        case Mode::ALL:
            return GetStars(Mode::MAP) + GetStars(Mode::CLASSIC) + GetStars(Mode::DAILY_CHALLENGE) +
                   GetStars(Mode::EVENT);
    }
    return 0;
}

void UserMgr::SetStars(Mode gameMode, int stars) {
    if (const char* key = StarsKey(gameMode))
        TavrinPrefs::SetInt(key, stars, true);
    AchievementMgr::CheckAll(AchievementMgr::AchievementType::STAR);
}

void UserMgr::AddStars(Mode gameMode, int stars) {
    if (stars <= 0)
        return;
    SetStars(gameMode, GetStars(gameMode) + stars);
    if (gameMode == Mode::CLASSIC)
        TavrinPrefs::SetInt(SP_STARS_CLASSIC_TO_SYNC,
                            TavrinPrefs::GetInt(SP_STARS_CLASSIC_TO_SYNC, 0) + stars, true);
}

int UserMgr::GetStarsToSync(Mode gameMode) {
    return gameMode == Mode::CLASSIC ? TavrinPrefs::GetInt(SP_STARS_CLASSIC_TO_SYNC, 0) : -1;
}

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

// High scores.

std::vector<int> UserMgr::GetAllUserHighScore() {
    try {
        const auto scores =
            TavrinTools::String2ArrayInt(TavrinPrefs::GetString(SP_USER_MAX_SCORE, "0|0|0|0|0"), '|');
        return scores.value_or(std::vector<int>{});
    } catch (...) {
        // A list with a part that is no number reads as unset.
        return std::vector<int>(HIGH_SCORE_COUNT, 0);
    }
}

int UserMgr::GetUserHighScore(DifficultyMgr::Difficulty difficulty) {
    if (static_cast<int>(difficulty) < 0)
        return 0;
    const std::vector<int> scores = GetAllUserHighScore();
    const int index = GetHighScoreIndex(difficulty);
    return index < static_cast<int>(scores.size()) ? scores[index] : 0;
}

int UserMgr::GetHighScoreIndex(DifficultyMgr::Difficulty difficulty) {
    return std::max(0, static_cast<int>(difficulty) - 1);
}

bool UserMgr::SetHighScore(DifficultyMgr::Difficulty difficulty, int newScore) {
    try {
        if (static_cast<int>(difficulty) < 0)
            return false;
        std::vector<int> scores = GetAllUserHighScore();
        const auto index = static_cast<std::size_t>(GetHighScoreIndex(difficulty));
        if (index >= scores.size() || newScore <= scores[index])
            return false;
        scores[index] = newScore;
        return TavrinPrefs::SetString(SP_USER_MAX_SCORE, TavrinTools::ArrayInt2String(scores, '|'), true);
    } catch (...) {
        Tavrin::HandleException(std::current_exception(),
                                "Difficulty:" + DifficultyMgr::GetDifficultyName(difficulty) +
                                    " newScore:" + std::to_string(newScore));
        return false;
    }
}

int UserMgr::GetHighestUserHighScore() {
    const std::vector<int> scores = GetAllUserHighScore();
    return scores.empty() ? 0 : std::max(0, *std::max_element(scores.begin(), scores.end()));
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

std::optional<std::string> UserMgr::GetHighScoresToSync() {
    return TavrinPrefs::GetString(SP_USER_MAX_SCORE_TO_SYNC, std::nullopt);
}

// Map level, difficulty and rank.

int UserMgr::GetMaxLevelUnlocked() {
    const int stored = TavrinPrefs::GetInt(SP_MAX_LEVEL_UNLOCKED, 1);
    if (Tavrin::TEST_MODE && DebugMgr::MAX_LEVEL_UNLOCKED > 0)
        return std::max(stored, DebugMgr::MAX_LEVEL_UNLOCKED);
    return stored;
}

int UserMgr::GetMaxLevelCompleted() {
    return GetMaxLevelUnlocked() - 1;
}

void UserMgr::SetMaxLevelUnlocked(int level) {
    if (TavrinPrefs::GetInt(SP_MAX_LEVEL_UNLOCKED, 1) >= level)
        return;
    TavrinPrefs::SetInt(SP_MAX_LEVEL_UNLOCKED, level, true);
    const int lastChange = TavrinPrefs::GetInt(SP_LEVEL_LAST_DIFFICULTY_CHANGE, 1);
    for (const int interval : CHECK_DIFFICULTY_INTERVAL) {
        if (level == lastChange + interval) {
            TavrinPrefs::SetBool(SP_SHOW_DIFFICULTY_DIALOG, true, true);
            break;
        }
    }
    AchievementMgr::CheckAll(AchievementMgr::AchievementType::MAP_LEVEL);
}

bool UserMgr::GetShowDifficultyDialog() {
    if (Tavrin::TEST_MODE && DebugMgr::MAP_DIFFICULTY_SHOW_DIALOG)
        return true;
    return TavrinPrefs::GetBool(SP_SHOW_DIFFICULTY_DIALOG, false);
}

void UserMgr::ClearShowDifficultyDialog() {
    TavrinPrefs::DeleteKey(SP_SHOW_DIFFICULTY_DIALOG);
    TavrinPrefs::Save();
}

void UserMgr::SetMapDifficultyChanged() {
    TavrinPrefs::SetInt(SP_LEVEL_LAST_DIFFICULTY_CHANGE, GetMaxLevelUnlocked(), true);
}

int UserMgr::GetMapDifficultyLastChangeLevel() {
    return TavrinPrefs::GetInt(SP_LEVEL_LAST_DIFFICULTY_CHANGE, 1);
}

DifficultyMgr::Difficulty UserMgr::GetMaxDifficultyUnlocked() {
    using Difficulty = DifficultyMgr::Difficulty;
    const int maxLevel = GetMaxLevelUnlocked();
    const int classic = UserStatsMgr::GetClassicMaxDifficultyUnlocked();
    // From the top, the first difficulty reached by map level, kept classic difficulty or a high score.
    struct Step {
        Difficulty difficulty;
        int firstLevel;
    };
    constexpr Step kSteps[] = {{Difficulty::MASTER, LevelMgr::FIRST_LEVEL_MASTER},
                               {Difficulty::VERY_HARD, LevelMgr::FIRST_LEVEL_VERY_HARD},
                               {Difficulty::HARD, LevelMgr::FIRST_LEVEL_HARD},
                               {Difficulty::NORMAL, LevelMgr::FIRST_LEVEL_NORMAL}};
    for (const Step& step : kSteps) {
        if (maxLevel >= step.firstLevel || classic == static_cast<int>(step.difficulty) ||
            GetUserHighScore(step.difficulty) > 0) {
            return step.difficulty;
        }
    }
    return Difficulty::EASY;
}

float UserMgr::GetScoreBooster() {
    return DailyScoreBoosterMgr::GetActiveBooster();
}

Rank::Name UserMgr::GetRank() {
    return Rank::GetRankByLevel(GetMaxLevelCompleted());
}

// Map progress.

const std::string& UserMgr::DEFAULT_GAME_PROGRESS() {
    // Built in place: GCC 12 warns falsely (-Wrestrict) about "3" + std::string(n, '0').
    static const std::string progress = [] {
        std::string text(static_cast<std::size_t>(PageMgr::GetTotalLevels()) + 1, '0');
        text[0] = '3';
        return text;
    }();
    return progress;
}

std::string UserMgr::GetGameProgress() {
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
    if (levelID <= 0 || levelID >= static_cast<int>(progress.size())) {
        Tavrin::HandleException(std::make_exception_ptr(std::out_of_range(
            "lvl:" + std::to_string(levelID) + " gameProgressLength:" + std::to_string(progress.size()))));
        return false;
    }
    const int stored = StarDigit(progress[static_cast<std::size_t>(levelID)]);
    if (stored >= lastStars || lastStars > Lives::TOTAL_LIVES)
        return true;
    if (fromGameOver)
        AddStars(Mode::MAP, lastStars - stored);
    progress[static_cast<std::size_t>(levelID)] = static_cast<char>('0' + lastStars);
    const bool written = WriteGameProgress(progress);
    std::array<int, 2> range = GetRange2Sync();
    if (range[0] <= 0 || range[0] > levelID)
        range[0] = levelID;
    if (range[1] <= 0 || range[1] < levelID)
        range[1] = levelID;
    StoreRange(range);
    SetMaxLevelUnlocked(levelID + 1);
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

int UserMgr::GetMapPageToSync() {
    return GetFullSyncFlag() ? 0 : PageMgr::GetLegacyMapPageToSync();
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

bool UserMgr::MigrateLegacyMapProgressIfNeeded() {
    try {
        const std::optional<std::string> row = UserData::ReadData(UserData::RowData::GAME_PROGRESS, true);
        if (row && !row->empty())
            return false;
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "LegacyMapProgress: read current file progress");
    }
    const std::string raw = TavrinPrefs::GetString(SP_USER_GEMS, "");
    std::string normalized;
    if (raw.empty() || !TryNormalizeLegacyMapProgress(raw, normalized))
        return false;
    try {
        // The row is what tells the next start that the import is done, so it is written last: a kill
        // before it leaves the row empty and the whole import runs again (each step below sets, never adds).
        gameProgress = normalized;
        gameProgressUnsaved = true;
        int stars = 0;
        int won = 0;
        for (std::size_t i = 1; i < normalized.size(); ++i) {
            const int digit = StarDigit(normalized[i]);
            stars += digit;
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

bool UserMgr::TryNormalizeLegacyMapProgress(const std::string& rawProgress, std::string& normalizedProgress) {
    // The key now holds the gem balance, at most "30": a text that short is a balance, not old progress.
    if (rawProgress.size() <= 3)
        return false;
    std::string text = rawProgress;
    if (text[0] == 'x')
        text[0] = '3';
    if (text[0] != '3')
        return false;
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '3')
            return false;
    }
    text.resize(DEFAULT_GAME_PROGRESS().size(), '0');
    normalizedProgress = std::move(text);
    return true;
}

// Gem wallet.

int UserMgr::GetGems() {
    return TavrinPrefs::GetInt(SP_USER_GEMS, GemsHelper::DEFAULT_GEMS);
}

void UserMgr::StoreGems(int value, bool save) {
    TavrinPrefs::SetInt(SP_USER_GEMS, value, save);
}

void UserMgr::AnnounceGems(int value) {
    Game_Events::On_Gems_Change_Method(value);
    AchievementMgr::CheckAll(AchievementMgr::AchievementType::CURRENCY);
}

void UserMgr::SetGems(int value) {
    StoreGems(value, true);
    AnnounceGems(value);
}

void UserMgr::AddGems(int addedGems) {
    if (addedGems <= 0)
        return;
    const int balance = GetGems();
    if (balance >= GemsHelper::GetMaxGems())
        return;
    const int newBalance =
        static_cast<int>(std::min<std::int64_t>(std::int64_t{balance} + addedGems, GemsHelper::GetMaxGems()));
    // Balance and delta go to disk in one save, so a crash cannot keep one without the other.
    StoreGems(newBalance, false);
    TavrinPrefs::SetInt(SP_USER_GEMS_TO_SYNC, GetGemsToSyncPending() + (newBalance - balance), false);
    TavrinPrefs::Save();
    AnnounceGems(newBalance);
}

bool UserMgr::UseGems(int usedGems) {
    if (usedGems <= 0)
        return false;
    const int balance = GetGems();
    if (balance < usedGems)
        return false;
    StoreGems(balance - usedGems, false);
    TavrinPrefs::SetInt(SP_USER_GEMS_TO_SYNC, GetGemsToSyncPending() - usedGems, false);
    TavrinPrefs::Save();
    AnnounceGems(balance - usedGems);
    return true;
}

void UserMgr::UpdateGemsToSync(int gemsToSync) {
    TavrinPrefs::SetInt(SP_USER_GEMS_TO_SYNC, GetGemsToSyncPending() + gemsToSync, true);
}

void UserMgr::SyncGems(int value) {
    // The server's balance already counts every delta it confirmed; the ones still pending or in flight
    // travel on and the server applies them to its own balance. What it sends is held to the wallet's
    // range: a negative balance or one past the cap is no balance a player can hold.
    SetGems(std::clamp(value, 0, GemsHelper::GetMaxGems()));
}

int UserMgr::GetGemsToSyncPending() {
    return TavrinPrefs::GetInt(SP_USER_GEMS_TO_SYNC, 0);
}

int UserMgr::GetGemsToSyncInFlight() {
    return TavrinPrefs::GetInt(SP_USER_GEMS_TO_SYNC_INFLIGHT, 0);
}

int UserMgr::GetGemsToSync(const std::string& wsOwner) {
    RepairGemsToSyncState();
    if (GetGemsToSyncInFlight() != 0)
        return 0;
    const int pending = GetGemsToSyncPending();
    if (pending == 0)
        return 0;
    // The check-out is one save: the delta is either pending or in flight on disk, never both.
    TavrinPrefs::SetInt(SP_USER_GEMS_TO_SYNC_INFLIGHT, pending, false);
    if (wsOwner.empty())
        TavrinPrefs::DeleteKey(SP_USER_GEMS_TO_SYNC_INFLIGHT_OWNER);
    else
        TavrinPrefs::SetString(SP_USER_GEMS_TO_SYNC_INFLIGHT_OWNER, wsOwner, false);
    TavrinPrefs::SetLong(SP_USER_GEMS_TO_SYNC_INFLIGHT_TS, TavrinTools::GetNowMillis(), false);
    TavrinPrefs::DeleteKey(SP_USER_GEMS_TO_SYNC);
    TavrinPrefs::Save();
    Tavrin::LogD(TAG, "GemsSync checkout owner=" + wsOwner + " delta=" + std::to_string(pending));
    return pending;
}

namespace {

// The delta in flight belongs to the caller when it was checked out without an owner or by that post.
bool OwnsInFlight(const std::string& wsOwner) {
    const std::string owner = TavrinPrefs::GetString(UserMgr::SP_USER_GEMS_TO_SYNC_INFLIGHT_OWNER, "");
    return owner.empty() || owner == wsOwner;
}

void DeleteInFlightKeys() {
    TavrinPrefs::DeleteKeys({UserMgr::SP_USER_GEMS_TO_SYNC_INFLIGHT,
                             UserMgr::SP_USER_GEMS_TO_SYNC_INFLIGHT_OWNER,
                             UserMgr::SP_USER_GEMS_TO_SYNC_INFLIGHT_TS});
}

}  // namespace

void UserMgr::ConfirmGemsToSync(const std::string& wsOwner) {
    const int inFlight = GetGemsToSyncInFlight();
    if (inFlight == 0 || !OwnsInFlight(wsOwner))
        return;
    Tavrin::LogD(TAG, "GemsSync confirm owner=" + wsOwner + " delta=" + std::to_string(inFlight));
    DeleteInFlightKeys();
    TavrinPrefs::Save();
}

void UserMgr::RollbackGemsToSync(const std::string& wsOwner) {
    // A post whose reply was lost hands its delta back: the server protocol has the next post carry it
    // again, and the server does not count a delta whose post it did not answer.
    const int inFlight = GetGemsToSyncInFlight();
    if (inFlight == 0 || !OwnsInFlight(wsOwner))
        return;
    const int merged = GetGemsToSyncPending() + inFlight;
    TavrinPrefs::SetInt(SP_USER_GEMS_TO_SYNC, merged, false);
    DeleteInFlightKeys();
    TavrinPrefs::Save();
    Tavrin::LogD(TAG, "GemsSync rollback owner=" + wsOwner + " inflight=" + std::to_string(inFlight) +
                          " mergedPending=" + std::to_string(merged));
}

void UserMgr::RepairGemsToSyncState() {
    const int inFlight = GetGemsToSyncInFlight();
    if (inFlight == 0)
        return;
    const std::int64_t stamp = TavrinPrefs::GetLong(SP_USER_GEMS_TO_SYNC_INFLIGHT_TS, 0);
    const std::int64_t now = TavrinTools::GetNowMillis();
    // A stamp far ahead means the clock moved back; waiting for it would block every gem upload.
    const bool stale =
        stamp <= 0 || now - stamp >= GEMS_INFLIGHT_STALE_MS || stamp - now > GEMS_INFLIGHT_STALE_MS;
    if (!stale)
        return;
    const std::string owner = TavrinPrefs::GetString(SP_USER_GEMS_TO_SYNC_INFLIGHT_OWNER, "");
    const int merged = GetGemsToSyncPending() + inFlight;
    TavrinPrefs::SetInt(SP_USER_GEMS_TO_SYNC, merged, false);
    DeleteInFlightKeys();
    TavrinPrefs::Save();
    Tavrin::LogW(TAG, "GemsSync repair stale inflight owner=" + owner + " inflight=" +
                          std::to_string(inFlight) + " mergedPending=" + std::to_string(merged));
}

void UserMgr::ClearGemsToSync() {
    TavrinPrefs::DeleteKey(SP_USER_GEMS_TO_SYNC);
    TavrinPrefs::Save();
}

void UserMgr::ClearGemsToSyncInFlight() {
    DeleteInFlightKeys();
    TavrinPrefs::Save();
}

void UserMgr::ClearGemsToSyncState() {
    TavrinPrefs::DeleteKey(SP_USER_GEMS_TO_SYNC);
    DeleteInFlightKeys();
    TavrinPrefs::Save();
}

int UserMgr::GetCoins() {
    return TavrinPrefs::GetInt(SP_USER_COINS, 0);
}

void UserMgr::SyncCoins(int value) {
    TavrinPrefs::SetInt(SP_USER_COINS, value, true);
}

// Player reset.

void UserMgr::ResetPlayer() {
    // Each step under its own guard: one owner failing must not leave the next owners' data of the
    // previous player behind.
    const auto step = [](std::string_view name, auto&& body) {
        try {
            if (resetStepHookForTest)
                resetStepHookForTest(name);
            body();
        } catch (...) {
            Tavrin::HandleException(std::current_exception());
        }
    };
    // Read before the keys go: a live record whose id was never read still signed an account in.
    int rememberedId = -1;
    step("Instance", [&] { rememberedId = instance ? GetUserGameID() : -1; });
    step("DeleteKeys", [] {
        TavrinPrefs::DeleteKeys({SP_USER_GAME_ID,
                                 SP_PLAY_GAMES_ID,
                                 SP_PLAY_GAMES_NAME,
                                 SP_ALTERNATIVE_ID,
                                 SP_PROFILE_DESCRIPTOR,
                                 SP_USER_COINS,
                                 SP_USER_GEMS,
                                 SP_EMAIL_NEWS,
                                 SP_CREATION_DATE,
                                 YozAssistMgr::SP_RECOVER_LAST_USE,
                                 YozAssistMgr::SP_RECOVER_STREAK,
                                 YozAssistMgr::SP_HINT_LAST_USE,
                                 YozAssistMgr::SP_HINT_STREAK,
                                 SP_FULL_SYNC_TIMESTAMP,
                                 SP_MAX_LEVEL_UNLOCKED,
                                 SP_STARS_MAP,
                                 SP_STARS_CLASSIC,
                                 SP_STARS_CLASSIC_TO_SYNC,
                                 SP_STARS_DAILY_CHALLENGE,
                                 SP_STARS_EVENT,
                                 SP_FULL_SYNC,
                                 SP_SHOW_DIFFICULTY_DIALOG,
                                 SP_LEVEL_LAST_DIFFICULTY_CHANGE,
                                 SP_LAST_LEVEL_STARTED,
                                 SP_LAST_LEVEL_STARTED_NORMALIZED_Y,
                                 SP_USER_MAX_SCORE,
                                 SP_USER_MAX_SCORE_TO_SYNC,
                                 SP_USER_GAME_PROGRESS_R2S,
                                 SP_AVATAR_ID});
    });
    step("YozAssistMgr", [] { YozAssistMgr::Instance().ClearAll(); });
    instance.reset();
    gameProgress.reset();
    gameProgressUnsaved = false;
    hasAlternativeID.reset();
    step("GemsToSync", [] {
        ClearGemsToSync();
        ClearGemsToSyncInFlight();
    });
    step("GemsHelper", [] { GemsHelper::ClearCoinMode(); });
    step("BadgeMgr", [] { BadgeMgr::ClearLocalState(); });
    step("RankMonitor", [] { RankMonitor::Reset(); });
    step("DifficultyMgr", [] { DifficultyMgr::ResetAllDifficulties(); });
    step("PooledScrollRectBase", [] { PooledScrollRectBase::ClearMapPosition(false); });
    // A new player on the device must meet the master unlock sequence again.
    step("MapAnimationsMgr", [] { MapAnimationsMgr::ResetPlayedMasterSequence(); });
    step("UserStatsMgr", [] { UserStatsMgr::ResetUserStats(); });
    step("UserDCMgr", [] { UserDCMgr::Reset(); });
    step("AchievementMgr", [] { AchievementMgr::Reset(); });
    step("UserData", [] { UserData::DeleteFile(); });
    for (const Mode mode : {Mode::CLASSIC, Mode::MAP, Mode::DAILY_CHALLENGE, Mode::EVENT})
        step("LevelData", [mode] { LevelData::DeleteFile(mode); });
    step("DCData", [] { DCData::DeleteFile(); });
    step("UserEventData", [] { UserEventData::Reset(); });
    step("UserEventHistory", [] { UserEventHistory::Reset(); });
    // The audit log keeps its row in memory: without this the next rejected score writes the old entries
    // back.
    step("EventCompetitiveAuditLog", [] { EventCompetitiveAuditLog::ForgetCachedStore(); });
    step("NewRecord", [] { Instance().isSynchronized = false; });
    if (rememberedId >= 1)
        step("UserSignedOut", [] { UserSignedOut_Method(); });
    step("Save", [] { TavrinPrefs::Save(); });
}

void UserMgr::ResetForTest() {
    instance.reset();
    hasAlternativeID.reset();
    gameProgress.reset();
    gameProgressUnsaved = false;
}

namespace {
const bool kRunStateRegistered = RunState::Register(&UserMgr::ResetForTest);
}  // namespace
