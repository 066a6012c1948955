// The player's record: account, profile, stars, high scores, map level and rank, and the player reset.
// The map progress, the gem wallet and the merges with the server's copy have files of their own.
#include "progress/UserMgr.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "ads/RevenueTracker.h"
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
#include "core/RunState.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "core/TavrinTools.h"
#include "core/UserData.h"
#include "map/MapAnimationsMgr.h"
#include "map/PooledScrollRectBase.h"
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

// Reads and writes the player's values in the preference store and keeps a few of them in a record
// created on demand and in static caches. Some setters also notify others: a new account id raises
// the sign-in event, stars and map levels re-check achievements. Rank and the highest difficulty
// are not stored but worked out on request from levels and scores. ResetPlayer deletes the keys,
// drops the caches, has the other owners reset, and only then raises the sign-out event, so that
// listeners find the new state.
bool OverrideIdActive() {
    return Tavrin::TEST_MODE && DebugMgr::OVERRIDE_USER_GAME_ID > 0;
}

// Null means a mode without a row of its own, such as ALL, and SetStars then writes nothing.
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

// The device's local date as a number, used by the creation date getters when their normal reading
// throws.
int LocalDateNumber() {
    return platform::CivilTime::FromUnixMs(
               platform::DeviceClock::ToLocalWallClockMs(platform::DeviceClock::NowUtcMs()))
        .DateNumber();
}

}  // namespace

// The constructor is private, so the record is made with new here rather than through make_unique.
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
    // -1 marks an id not read yet. 0 is a proper cached answer, no account, so the store is asked
    // once per record.
    if (self.userGameID < 0)
        self.userGameID = TavrinPrefs::GetInt(SP_USER_GAME_ID, 0);
    return self.userGameID;
}

void UserMgr::SetUserGameID(int newUserGameID, const std::optional<std::string>& profileDescriptor) {
    // Comparing with the current id keeps a repeated sign-in with the same account from raising
    // the event again.
    if (OverrideIdActive() || newUserGameID <= 0 || newUserGameID == GetUserGameID())
        return;
    try {
        TavrinPrefs::SetInt(SP_USER_GAME_ID, newUserGameID, true);
        SetProfileDescriptor(profileDescriptor);
        // The cache changes after both writes. If one of them throws, the function returns before
        // the event, so listeners are not told of a sign-in that failed halfway.
        Instance().userGameID = newUserGameID;
    } catch (...) {
        Tavrin::HandleException(std::current_exception(),
                                "newUserGameID: " + std::to_string(newUserGameID) +
                                    " profileDescriptor: " + profileDescriptor.value_or(""));
        return;
    }
    // Raised outside the guard, so an exception from a listener is not reported as a failed write
    // of the id.
    UserSignedIn_Method();
}

bool UserMgr::NeedsSync() {
    // The synchronised flag lives only in the record, so an existing account needs a sync again
    // after each launch.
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

// None leaves the stored nickname as it is; it does not delete it.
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
            // Removing the entry is best effort: a second exception is swallowed and the caller
            // still gets none.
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
    // An empty optional means not asked yet. A cached false is an answer too and lasts until
    // SetAlternativeID or a reset replaces it.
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
    // The getter's default is false, so a missing key already means no. Switching off therefore
    // deletes the key, and the deletion needs its own Save.
    if (value) {
        TavrinPrefs::SetBool(SP_EMAIL_NEWS, true, true);
    } else {
        TavrinPrefs::DeleteKey(SP_EMAIL_NEWS);
        TavrinPrefs::Save();
    }
}

Avatar::ID UserMgr::GetAvatarID() {
    const int stored = TavrinPrefs::GetInt(SP_AVATAR_ID, 0);
    // The check comes before the cast, so no enum value outside the known avatars is returned. The
    // stored number itself is not corrected.
    return Avatar::IsValid(stored) ? static_cast<Avatar::ID>(stored) : Avatar::ID::Default;
}

void UserMgr::SetAvatarID(Avatar::ID avatarID) {
    TavrinPrefs::SetInt(SP_AVATAR_ID, static_cast<int>(avatarID), true);
    Tavrin::LogD("UserMgr", platform::Format("Avatar actualizado a {0}", Avatar::GetName(avatarID)));
    // Raised after the write, so a listener that calls GetAvatarID already gets the new avatar.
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
    // The order is fixed. An account with neither a game services id nor an alternative id gives a
    // check mark followed by xx.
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
        // The server date is an argument, so it is fetched even when a creation date is stored; an
        // exception from either call leads to the device's date.
        return TavrinPrefs::GetInt(SP_CREATION_DATE, Tavrin::GetServerDate());
    } catch (...) {
        return LocalDateNumber();
    }
}

int UserMgr::GetCreationYearMonth() {
    try {
        // Integer division drops the day: 20170608 / 100 gives 201706.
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
            // With 40 stars stored and 5 in an unfinished event the result is 45. A completed
            // event is left out here, as its stars are already counted in the row.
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
    // Classic stars are counted twice on purpose: in the total and in the counter of stars still
    // to upload. With a total of 120 and 8 waiting, earning 3 gives 123 and 11.
    if (gameMode == Mode::CLASSIC)
        TavrinPrefs::SetInt(SP_STARS_CLASSIC_TO_SYNC,
                            TavrinPrefs::GetInt(SP_STARS_CLASSIC_TO_SYNC, 0) + stars, true);
}

int UserMgr::GetStarsToSync(Mode gameMode) {
    // -1 tells a mode that has no upload counter from classic with 0 stars waiting.
    return gameMode == Mode::CLASSIC ? TavrinPrefs::GetInt(SP_STARS_CLASSIC_TO_SYNC, 0) : -1;
}

// High scores.

std::vector<int> UserMgr::GetAllUserHighScore() {
    try {
        const auto scores =
            TavrinTools::String2ArrayInt(TavrinPrefs::GetString(SP_USER_MAX_SCORE, "0|0|0|0|0"), '|');
        // A text the parser returns nothing for gives an empty list, while an exception gives five
        // zeros. The length is therefore not guaranteed, and callers check their index against it.
        return scores.value_or(std::vector<int>{});
    } catch (...) {
        // A list with a part that is no number reads as unset.
        return std::vector<int>(HIGH_SCORE_COUNT, 0);
    }
}

int UserMgr::GetUserHighScore(DifficultyMgr::Difficulty difficulty) {
    // Needed before the index is taken: GetHighScoreIndex clamps a negative difficulty to slot 0
    // and would return that slot's score.
    if (static_cast<int>(difficulty) < 0)
        return 0;
    const std::vector<int> scores = GetAllUserHighScore();
    const int index = GetHighScoreIndex(difficulty);
    return index < static_cast<int>(scores.size()) ? scores[index] : 0;
}

int UserMgr::GetHighScoreIndex(DifficultyMgr::Difficulty difficulty) {
    // The two lowest difficulties share a slot: 0 and 1 both give 0, then 2 gives 1 and 3 gives 2.
    return std::max(0, static_cast<int>(difficulty) - 1);
}

bool UserMgr::SetHighScore(DifficultyMgr::Difficulty difficulty, int newScore) {
    try {
        if (static_cast<int>(difficulty) < 0)
            return false;
        std::vector<int> scores = GetAllUserHighScore();
        const auto index = static_cast<std::size_t>(GetHighScoreIndex(difficulty));
        // The size is tested first, so a short stored list is not read past its end. An equal
        // score is no new record: 500 against a stored 500 returns false without a write.
        if (index >= scores.size() || newScore <= scores[index])
            return false;
        scores[index] = newScore;
        // The whole list is written back as one text, and the result is the store's own answer,
        // not merely that the score was higher.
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
    // max_element on an empty list returns the end iterator, which must not be dereferenced, hence
    // the test for empty. The outer max keeps a negative stored score from being returned.
    return scores.empty() ? 0 : std::max(0, *std::max_element(scores.begin(), scores.end()));
}

std::optional<std::string> UserMgr::GetHighScoresToSync() {
    return TavrinPrefs::GetString(SP_USER_MAX_SCORE_TO_SYNC, std::nullopt);
}

// Map level, difficulty and rank.

int UserMgr::GetMaxLevelUnlocked() {
    const int stored = TavrinPrefs::GetInt(SP_MAX_LEVEL_UNLOCKED, 1);
    // The debug value is a minimum for reading and is not stored: with 50 set, a stored 12 reads
    // as 50 and a stored 80 stays 80.
    if (Tavrin::TEST_MODE && DebugMgr::MAX_LEVEL_UNLOCKED > 0)
        return std::max(stored, DebugMgr::MAX_LEVEL_UNLOCKED);
    return stored;
}

int UserMgr::GetMaxLevelCompleted() {
    // The highest unlocked level is the one still to be won, so the default of 1 means 0
    // completed.
    return GetMaxLevelUnlocked() - 1;
}

void UserMgr::SetMaxLevelUnlocked(int level) {
    // Compares with the stored level rather than GetMaxLevelUnlocked. With a debug minimum of 50,
    // real progress from 12 to 13 would otherwise be refused.
    if (TavrinPrefs::GetInt(SP_MAX_LEVEL_UNLOCKED, 1) >= level)
        return;
    TavrinPrefs::SetInt(SP_MAX_LEVEL_UNLOCKED, level, true);
    const int lastChange = TavrinPrefs::GetInt(SP_LEVEL_LAST_DIFFICULTY_CHANGE, 1);
    for (const int interval : CHECK_DIFFICULTY_INTERVAL) {
        // The intervals count from the level of the last difficulty change. After a change at
        // level 10, the reminder is set on reaching 12, 17, 25, 35, 60 or 85.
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
    // Moves the starting point of the reminder intervals to the current level, so they are counted
    // afresh from here.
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
    // The steps run from the hardest down, so the first match is the highest difficulty earned.
    // This is also why equality is enough for the classic value: VERY_HARD is caught before HARD
    // is tried. One condition suffices, so a HARD high score above 0 counts even when the map
    // level is below that step.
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
    // Uses the completed level, not the unlocked one: a player who has just unlocked level 21 is
    // ranked by level 20.
    return Rank::GetRankByLevel(GetMaxLevelCompleted());
}

// Player reset.

void UserMgr::ResetPlayer() {
    // Each step under its own guard: one owner failing must not leave the next owners' data of the
    // previous player behind.
    const auto step = [](std::string_view name, auto&& body) {
        try {
            // Called inside the try, so an exception from the hook skips the body and is handled
            // like a failure of the step itself.
            if (resetStepHookForTest)
                resetStepHookForTest(name);
            body();
        } catch (...) {
            Tavrin::HandleException(std::current_exception());
        }
    };
    // Read before the keys go: a live record whose id was never read still signed an account in.
    int rememberedId = -1;
    // Stays -1 when there is no live record or the read throws, and the sign-out event below is
    // then not raised.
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
    // The caches are dropped after the keys are deleted. The other way round, a read in between
    // could load the previous player's values into them again.
    instance.reset();
    gameProgress.reset();
    gameProgressUnsaved = false;
    hasAlternativeID.reset();
    // The gem deltas are not in the key list above and have their own clearing functions. Left
    // behind, the previous player's pending gems could be uploaded for the next account.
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
    // Each mode is a step of its own, so a file that cannot be deleted does not keep the other
    // modes' files from being removed.
    for (const Mode mode : {Mode::CLASSIC, Mode::MAP, Mode::DAILY_CHALLENGE, Mode::EVENT})
        step("LevelData", [mode] { LevelData::DeleteFile(mode); });
    step("DCData", [] { DCData::DeleteFile(); });
    step("UserEventData", [] { UserEventData::Reset(); });
    step("UserEventHistory", [] { UserEventHistory::Reset(); });
    // The audit log keeps its row in memory: without this the next rejected score writes the old entries
    // back.
    step("EventCompetitiveAuditLog", [] { EventCompetitiveAuditLog::ForgetCachedStore(); });
    // Instance creates the new record here if no earlier step has done so. The flag is cleared
    // explicitly in case the record already existed.
    step("NewRecord", [] { Instance().isSynchronized = false; });
    // Comes after the clearing steps because listeners such as the account header read the id and
    // nickname again at once.
    if (rememberedId >= 1)
        step("UserSignedOut", [] { UserSignedOut_Method(); });
    // Runs last so that it also saves changes made by the earlier steps and by the sign-out
    // listeners.
    step("Save", [] { TavrinPrefs::Save(); });
}

// Drops what is held in memory but deletes no preference key, so the next getters read the stored
// player again.
void UserMgr::ResetForTest() {
    instance.reset();
    hasAlternativeID.reset();
    gameProgress.reset();
    gameProgressUnsaved = false;
}

namespace {
// The initialiser does the work: it registers ResetForTest during static initialisation, and the
// constant gives that call a place at namespace scope.
const bool kRunStateRegistered = RunState::Register(&UserMgr::ResetForTest);
}  // namespace
