// The player's record. What stands so far: the alternative id (the debug-logging switch reads it), the
// highest unlocked map level and difficulty, the high scores as stored and the score booster.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/DifficultyMgr.h"
#include "core/GameModeMgr.h"

class UserMgr {
  public:
    static constexpr const char* TAG = "kvx.m_UM";
    // The e-mail address used to sign in, enciphered with the cipher's deterministic mode, as base64.
    static constexpr const char* SP_ALTERNATIVE_ID = "kvx.m_UM_aid001";
    static constexpr const char* SP_MAX_LEVEL_UNLOCKED = "sp8b";  // Highest unlocked map level; default 1.
    static constexpr const char* SP_USER_MAX_SCORE = "sp8d";      // Five high scores joined with "|".

    // The stored alternative id, read through the preference store at every call; none when absent or
    // when reading fails (the entry is then deleted).
    static std::optional<std::string> GetAlternativeID();

    // The highest unlocked map level; in the test build the debug minimum raises it.
    static int GetMaxLevelUnlocked();
    // The highest difficulty the player has earned, by map level, kept classic difficulty and high scores;
    // never VERY_EASY.
    static DifficultyMgr::Difficulty GetMaxDifficultyUnlocked();

    static std::vector<int> GetAllUserHighScore();  // The stored list; five zeros when unset.
    static int GetUserHighScore(DifficultyMgr::Difficulty difficulty);   // 0 outside the stored list.
    static int GetHighScoreIndex(DifficultyMgr::Difficulty difficulty);  // VERY_EASY and EASY share 0.

    static float GetScoreBooster();  // The daily score booster: 0.

    // ---- Account, wallet and legacy progress the start-up migration reaches (progress/UserMgrLegacy.cpp)
    static constexpr const char* SP_USER_GAME_ID = "sp_us002";  // Account id; 0 = no account.
    static constexpr const char* SP_FULL_SYNC = "sp_us033";
    static constexpr const char* SP_STARS_MAP = "sp8c";
    static constexpr const char* SP_LEVEL_LAST_DIFFICULTY_CHANGE = "spus_0401";
    static constexpr const char* SP_SHOW_DIFFICULTY_DIALOG = "spus_0400";
    static constexpr const char* SP_USER_COINS = "sp8";  // Legacy coin balance.
    // The gem balance; the previous version kept the map progress text under this key.
    static constexpr const char* SP_USER_GEMS = "sp8g";
    static constexpr const char* SP_USER_GEMS_TO_SYNC = "sp8fg";
    static constexpr const char* SP_USER_GEMS_TO_SYNC_INFLIGHT = "sp8fg_if";
    static constexpr const char* SP_USER_GEMS_TO_SYNC_INFLIGHT_OWNER = "sp8fg_ifo";
    static constexpr const char* SP_USER_GEMS_TO_SYNC_INFLIGHT_TS = "sp8fg_ift";

    static int GetUserGameID();      // The stored account id (0 when none).
    static bool HasAlternativeID();  // A non-empty alternative id is stored.
    static void SetFullSyncFlag();
    static int GetMapDifficultyLastChangeLevel();                  // Default 1.
    static void SetMaxLevelUnlocked(int level);                    // Only raises.
    static void SyncStars(GameModeMgr::Mode gameMode, int stars);  // MAP only so far.
    static int GetCoins();
    static int GetGems();
    static void SetGems(int value);
    static void SyncGems(int value);     // The server's balance replaces the local one.
    static void ClearGemsToSyncState();  // Drops the pending delta and the one in flight.
    // The one-time import of the previous version's map progress text ("sp8g") into the user data file.
    static bool MigrateLegacyMapProgressIfNeeded();
    static bool TryNormalizeLegacyMapProgress(const std::string& rawProgress,
                                              std::string& normalizedProgress);
    // ---- end of the migration's operations
};
