// The six badges on the player's profile: who holds which, the small badge record kept in the preference
// store and its merge with the server's copy, and each badge's picture, texts and detail data. Progress
// data: the record lives in the store; the class keeps it in memory while loaded (dropped by the reset).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Sprite.h"
#include "platform/CivilTime.h"
#include "progress/BadgeDetailData.h"

class BadgeMgr {
  public:
    BadgeMgr() = delete;

    enum class BadgeId {
        Years = 0,
        GoldLegacy = 1,
        DailyFirst = 2,
        EventFirst = 3,
        Transmutation = 4,
        Beta = 5
    };
    static constexpr int BADGE_COUNT = 6;
    static constexpr int RECORD_VERSION = 1;
    static constexpr int RECORD_LENGTH = BADGE_COUNT + 1;  // The version, then one cell per badge (id + 1).
    static constexpr std::size_t MAX_RECORD_TEXT = 45;     // What the server's column holds.
    static constexpr const char* TAG = "kvx.asgm_BM";

    // Version, then one cell per badge in id order: years, golden-legacy coins, then 0/1 flags.
    static constexpr const char* SP_BADGES = "kvx.asgm_BM_001";
    static constexpr const char* SP_BADGES_TO_SYNC = "kvx.asgm_BM_002";  // Stored only as true.
    static constexpr const char* SP_YEARS_ADVANCE = "kvx.asgm_BM_003";   // Years of a new anniversary.

    // What the profile shows of one badge; only HasBadge is set for a badge the player lacks.
    struct BadgeData {
        bool HasBadge = false;
        engine::Sprite BadgeSprite;
        std::optional<std::string> BadgeText;  // The number on the badge, for the two counted badges.
        BadgeDetailData DetailData;
    };

    static int GetIndex(BadgeId id) { return static_cast<int>(id); }

    // Loads the record once (again when forced); a stored text that does not parse is reported and the
    // record rebuilt from what the player holds now. Every call ends by bringing the years cell up to date.
    static void EnsureBadgesLoaded(bool forceReload);
    static bool HasBadge(BadgeId id);  // Loads the record first.

    static BadgeData GetBadgeData(BadgeId id);
    // The picture of a badge; extraValue is the years for Years (0 or less: none; 6 and more: the five-year
    // picture), ignored otherwise. An unknown id gives none.
    static engine::Sprite GetBadgeSprite(BadgeId id, int extraValue);
    static std::string GetTitle(BadgeId id);  // Localised; empty for an unknown id.
    static std::string GetDescription(BadgeId id);

    // Whole years since the account's creation date on the server-zone date (the device's local date
    // without a server time); 0 when the date does not parse, never below 0.
    static int GetYearsPlayed();

    // Merges the server's record (the user reply's "ba"): a higher server cell replaces the local one. A
    // text that does not parse is reported and ignored; a newer record version is logged and ignored.
    static void SyncBadges(std::string_view badgesRemote);
    static std::optional<std::string> GetBadgesToSync();  // The stored record while marked for upload.

    // Decides the coin badges once from the previous version's coin balance; clears the coin mode.
    static void GrantLegacyBadgesFromCoins(int coins);
    // On a beta build sets the beta cell of the badge record; the shipped build is never a beta build.
    static void GrantBetaBadgeIfNeeded();
    // Called whenever a daily-challenge trophy is stored: the first-month cell follows the trophy record.
    static void RefreshDailyFirstBadgeForSync();
    // The main menu's anniversary check: brings the years badge up to the account's age.
    static void RefreshYearsBadge() { EnsureBadgesLoaded(false); }
    // Reads and deletes the pending advance; true when it held more than 0 years.
    static bool TryConsumeYearsBadgeAdvance(int& years);

    static void ClearLocalState();  // Forgets the record and deletes its three keys (no save; player reset).

    // "Common/Month/month<M>" (fallback: the month's abbreviation in the language's culture) and the year.
    static std::string GetLocalizedMonthYear(int year, int month);
    static std::string GetCreationMonthText();  // Empty when the creation date does not parse.
    // The number as "yyyyMMdd", or as "yyyyMM" on day 1; false for other lengths and for no calendar date.
    static bool TryParseCreationDate(int creationDateRaw, platform::CivilTime& creationDate);

    static void ResetForTest();  // A fresh launch in the same process: what the run kept is forgotten.

  private:
    static std::vector<int> FitRecord(std::vector<int> record);
    static void SaveBadgesCache(const std::vector<int>& data, bool markSync);
    static void SetBadgesToSyncFlag(bool value);
    static bool GoldLegacyRuleHolds();  // Legacy coin mode with more than the wallet's cap in coins.
    // The badge rules on the record as it stands in memory (not loaded: the live rules alone). Building the
    // record uses this, since a load from there would recurse.
    static bool EvaluateBadge(BadgeId id);
    static std::vector<int> BuildRecordFromPlayer();
    static void UpdateYearsBadgeValue();

    static inline std::vector<int> badgesCache;
    static inline bool badgesLoaded = false;
};
