// The player's record: the account id, the profile fields, the highest unlocked map level, stars per game
// mode, high scores, rank, the map progress and its cloud merge, the gem wallet, and the reset of the whole
// player. Progress data: every value lives in the preference store (the map progress in the user data
// file); the class keeps only small caches, dropped by ResetPlayer.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/DifficultyMgr.h"
#include "core/GameModeMgr.h"
#include "engine/Event.h"
#include "online/Body_User.h"
#include "progress/Avatar.h"
#include "progress/Rank.h"

class UserMgr {
  public:
    static constexpr const char* TAG = "kvx.m_UM";

    // Preference keys of the record. Every write saves at once unless said otherwise.
    static constexpr const char* SP_USER_GAME_ID = "sp_us002";               // Account id; 0 = none.
    static constexpr const char* SP_PROFILE_DESCRIPTOR = "kvx.m_UM_us002b";  // Nickname.
    static constexpr const char* SP_ALTERNATIVE_ID = "kvx.m_UM_aid001";      // Enciphered e-mail, base64.
    static constexpr const char* SP_EMAIL_NEWS = "kvx.m_UM_aid003";          // Stored only as true.
    static constexpr const char* SP_AVATAR_ID = "kvx.m_UM_ava001";
    static constexpr const char* SP_CREATION_DATE = "kvx.m_UM_us365";  // yyyyMMdd.
    static constexpr const char* SP_PLAY_GAMES_ID = "sp8e";            // Previous version; read only.
    static constexpr const char* SP_PLAY_GAMES_NAME = "sp_us001x";     // Previous version; read only.
    static constexpr const char* SP_FULL_SYNC = "sp_us033";            // A full merge is requested.
    static constexpr const char* SP_FULL_SYNC_TIMESTAMP = "sp_us003";  // Unix ms of the last one.
    static constexpr const char* SP_MAX_LEVEL_UNLOCKED = "sp8b";       // Default 1.
    static constexpr const char* SP_LEVEL_LAST_DIFFICULTY_CHANGE = "spus_0401";
    static constexpr const char* SP_SHOW_DIFFICULTY_DIALOG = "spus_0400";
    static constexpr const char* SP_USER_MAX_SCORE = "sp8d";           // Five high scores, "|".
    static constexpr const char* SP_USER_MAX_SCORE_TO_SYNC = "sp8ds";  // Merged copy to upload.
    static constexpr const char* SP_STARS_MAP = "sp8c";
    static constexpr const char* SP_STARS_CLASSIC = "kvx.m_UM_100";
    static constexpr const char* SP_STARS_CLASSIC_TO_SYNC = "kvx.m_UM_101";  // Earned since the upload.
    static constexpr const char* SP_STARS_DAILY_CHALLENGE = "kvx.m_UM_200";
    static constexpr const char* SP_STARS_EVENT = "kvx.m_UM_400";      // Completed events.
    static constexpr const char* SP_USER_GAME_PROGRESS_R2S = "sp8h2";  // Upload range "first|last".
    static constexpr const char* SP_USER_COINS = "sp8";                // Legacy coins.
    // The gem balance; the previous version kept the map progress text here.
    static constexpr const char* SP_USER_GEMS = "sp8g";
    static constexpr const char* SP_USER_GEMS_TO_SYNC = "sp8fg";              // Pending delta.
    static constexpr const char* SP_USER_GEMS_TO_SYNC_INFLIGHT = "sp8fg_if";  // Delta handed to a post.
    static constexpr const char* SP_USER_GEMS_TO_SYNC_INFLIGHT_OWNER = "sp8fg_ifo";
    static constexpr const char* SP_USER_GEMS_TO_SYNC_INFLIGHT_TS = "sp8fg_ift";
    static constexpr const char* SP_LAST_LEVEL_STARTED = "spus_1000";  // Written by nothing now.
    static constexpr const char* SP_LAST_LEVEL_STARTED_NORMALIZED_Y = "spus_1001";
    static constexpr const char* SP_REVENUE_SCORE = "spus_0324";  // Owned by the revenue tracker.
    static constexpr const char* SP_REVENUE_SCORE_EVENT_THRESHOLD = "spus_0325";

    static constexpr std::array<int, 6> CHECK_DIFFICULTY_INTERVAL = {2, 7, 15, 25, 50, 75};
    static constexpr int HIGH_SCORE_COUNT = 5;
    static constexpr std::int64_t GEMS_INFLIGHT_STALE_MS = 300000;  // A check-out older than this is lost.

    // The live record; created on first use, dropped and created anew by ResetPlayer.
    static UserMgr& Instance();

    // Raised when an account id is first stored, and by ResetPlayer when an account existed.
    static inline engine::Event<> On_UserSignedIn{"UserMgr.On_UserSignedIn"};
    static inline engine::Event<> On_UserSignedOut{"UserMgr.On_UserSignedOut"};
    static void UserSignedIn_Method();
    static void UserSignedOut_Method();

    // Account.
    static int GetUserGameID();  // Test build: a debug override above 0 wins. 0 = no account.
    // Stores a new id above 0 with its nickname and raises UserSignedIn; the same id, an id of 0 or below,
    // or the active test override change nothing.
    static void SetUserGameID(int newUserGameID, const std::optional<std::string>& profileDescriptor);
    static bool NeedsSync();  // An account exists and this run has not synchronised yet.
    static bool IsSynchronized();
    static void SetSynchronized(bool value);  // Set and cleared by the game-server client.

    // Profile.
    static std::optional<std::string> GetProfileDescriptor();
    static std::string GetProfileDescriptor(const std::string& defaultProfileDescriptor);
    static void SetProfileDescriptor(const std::optional<std::string>& newProfileDescriptor);  // "" kept out.
    // The stored alternative id; none when absent or when reading fails (the entry is then deleted).
    static std::optional<std::string> GetAlternativeID();
    static void SetAlternativeID(const std::string& email);  // An empty text is ignored.
    static bool HasAlternativeID();                          // Cached from the first call.
    static bool GetReceiveEmailNews();
    static void SetReceiveEmailNews(bool value);
    static Avatar::ID GetAvatarID();                      // Default for a stored number that is no avatar.
    static void SetAvatarID(Avatar::ID avatarID);         // Raises Avatar::AvatarChanged.
    static std::optional<std::string> GetPlayGames_ID();  // "test" while the test override id is active.
    static std::optional<std::string> GetPlayGames_Name();
    static std::string GetAccountsConnectedData();  // Three marks: account, game services, alternative id.
    static void SetCreationYearMonth(int creationDate);  // yyyyMMdd; only dates after 20170607 are stored.
    static int GetCreationDate();                        // yyyyMMdd; default today's server date.
    static int GetCreationYearMonth();                   // yyyyMM.

    // Stars per game mode. EVENT includes the running event's stars; ALL is the sum of the four modes.
    static int GetStars(GameModeMgr::Mode gameMode);
    static void SetStars(GameModeMgr::Mode gameMode, int stars);  // ALL stores nothing; re-checks STAR.
    static void AddStars(GameModeMgr::Mode gameMode, int stars);  // Nothing for 0 or less.
    static int GetStarsToSync(GameModeMgr::Mode gameMode);        // CLASSIC only; -1 for the others.
    // The server's count replaces the local one. For CLASSIC, settledToSync is what the post that brought
    // it had uploaded: that much leaves the stars to upload, and what was earned since stays pending and
    // counted on top of the server's total.
    static void SyncStars(GameModeMgr::Mode gameMode, int stars, int settledToSync = 0);

    // High scores.
    static std::vector<int> GetAllUserHighScore();  // The stored list; five zeros when unset.
    static int GetUserHighScore(DifficultyMgr::Difficulty difficulty);   // 0 outside the stored list.
    static int GetHighScoreIndex(DifficultyMgr::Difficulty difficulty);  // VERY_EASY and EASY share 0.
    static bool SetHighScore(DifficultyMgr::Difficulty difficulty, int newScore);  // Only a higher score.
    static int GetHighestUserHighScore();
    static void SyncHighScores(const std::string& cloudData);  // Merge by maximum per slot.
    static std::optional<std::string> GetHighScoresToSync();

    // Map level, difficulty and rank.
    static int GetMaxLevelUnlocked();  // In the test build the debug minimum raises it.
    static int GetMaxLevelCompleted();
    static void SetMaxLevelUnlocked(int level);  // Only raises; may set the map-difficulty reminder.
    static bool GetShowDifficultyDialog();
    static void ClearShowDifficultyDialog();
    static void SetMapDifficultyChanged();
    static int GetMapDifficultyLastChangeLevel();
    // The highest difficulty the player has earned, by map level, kept classic difficulty and high scores;
    // never VERY_EASY.
    static DifficultyMgr::Difficulty GetMaxDifficultyUnlocked();
    static bool IsMasterUnlocked() { return true; }
    static float GetScoreBooster();  // The daily score booster: 0.
    static Rank::Name GetRank();

    // Map progress: "3" and one star digit per map level.
    static const std::string& DEFAULT_GAME_PROGRESS();
    static std::string GetGameProgress();  // Never shorter than the default; cached.
    // Records the stars of a won map level and asks for an upload. False for a level outside the text, and
    // when the row could not be written: the change then stays in the cache and the upload range and goes
    // to disk with the next write.
    static bool UpdateGameProgress(int levelID, int lastStars, bool fromGameOver);
    static std::array<int, 2> GetRange2Sync();  // An invalid stored range becomes a full-merge request.
    static void SyncGameProgressPage();         // The progress post succeeded: nothing left to upload.
    // The progress post of sentRange succeeded: the range is cleared when it is still the one sent; one
    // that grew while the post was in flight stays for the next post.
    static void SyncGameProgressPage(const std::array<int, 2>& sentRange);
    static void SetFullSyncFlag();
    static bool GetFullSyncFlag();
    static void ClearFullSyncFlag();
    // The page a user post asks the server for: 0 (full) while a full merge is requested, else the page of
    // the highest unlocked level. The client sends it and keeps it in UserPostSent for the reply.
    static int GetMapPageToSync();
    // Merges the server's user record into the local one; a record of another account changes nothing.
    // sent is what the post carried (the map page and the classic counters it uploaded).
    static void SyncData(const Body_User& bodyUser, const UserPostSent& sent);
    static void SyncGameProgress(const std::optional<std::string>& cloudGameProgress, int mapPage);
    static int GetHighestCompletedLevelFromCloudProgress(const std::string& cloudGameProgress);
    static bool MigrateLegacyMapProgressIfNeeded();
    static bool TryNormalizeLegacyMapProgress(const std::string& rawProgress,
                                              std::string& normalizedProgress);

    // Gem wallet: a capped balance whose local changes travel to the server as deltas. Every operation
    // that changes the delta state ends with one save, so no delta is ever on disk twice.
    static int GetGems();
    static void SetGems(int value);      // Raises Game_Events::On_Gems_Change; re-checks CURRENCY.
    static void AddGems(int addedGems);  // Cut to the cap; nothing for 0 or less.
    static bool UseGems(int usedGems);   // False, and nothing changes, for 0 or less or too few gems.
    static void UpdateGemsToSync(int gemsToSync);
    static void SyncGems(int value);  // The server's balance replaces the local one; deltas stay.
    // Hands the pending delta to the post wsOwner ("uu", "up", "udc"); 0 while another one is in flight.
    static int GetGemsToSync(const std::string& wsOwner);
    static void ConfirmGemsToSync(const std::string& wsOwner);  // The post's reply was merged.
    static void RollbackGemsToSync(
        const std::string& wsOwner);  // The post failed: the delta is pending again.
    // A delta in flight without a time, five minutes old, or stamped more than five minutes ahead (the
    // clock moved back) is pending again. Called by every check-out and when the scheduler starts.
    static void RepairGemsToSyncState();
    static void ClearGemsToSync();
    static void ClearGemsToSyncInFlight();
    static void ClearGemsToSyncState();
    static int GetGemsToSyncPending();   // The pending delta.
    static int GetGemsToSyncInFlight();  // The delta in flight; 0 = none.
    static int GetCoins();
    static void SyncCoins(int value);

    // Forgets the whole player: every owner's reset runs under its own guard, a new record is created,
    // UserSignedOut is raised when an account existed and the store is saved, whatever failed on the way.
    static void ResetPlayer();
    // Test seam: called with each reset step's name ("DeleteKeys", "BadgeMgr", ...) just before it runs;
    // what it throws counts as a failure of that step.
    static inline std::function<void(std::string_view)> resetStepHookForTest;

    static void ResetForTest();  // A fresh launch in the same process: what the run kept is forgotten.

  private:
    UserMgr() = default;

    static bool WriteGameProgress(const std::string& progress);  // False (reported) when the write failed.
    static void StoreRange(const std::array<int, 2>& range);
    static void StoreGems(int value, bool save);  // The balance alone, no event.
    static void AnnounceGems(int value);          // The event and the currency re-check.

    static inline std::unique_ptr<UserMgr> instance;
    static inline std::optional<bool> hasAlternativeID;
    static inline std::optional<std::string> gameProgress;  // The last text read or written.
    static inline bool gameProgressUnsaved = false;         // The cache holds changes the row lacks.

    int userGameID = -1;  // Cache of the stored id; -1 until read.
    bool isSynchronized = false;
    std::optional<bool> receiveEmailNews;
};
