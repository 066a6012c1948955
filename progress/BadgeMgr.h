// The badges on the player's profile. What stands so far: the badge record with the coin badges of the
// previous version's balance, the beta badge's grant (only a beta build makes one) and the player reset's
// forgetting of the record; the merge, the years badge and the texts come with the badges themselves.
#pragma once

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

    // Version, then one cell per badge in id order: years, golden-legacy coins, then 0/1 flags.
    static constexpr const char* SP_BADGES = "kvx.asgm_BM_001";          // The badge record.
    static constexpr const char* SP_BADGES_TO_SYNC = "kvx.asgm_BM_002";  // The record must be uploaded.
    static constexpr const char* SP_YEARS_ADVANCE = "kvx.asgm_BM_003";   // Years of a new anniversary.

    // On a beta build sets the beta cell of the badge record; the shipped build is never a beta build.
    static void GrantBetaBadgeIfNeeded();

    // The badge record and the coin badges (progress/BadgeMgrLegacy.cpp).
    static bool HasBadge(BadgeId id);
    // Decides the coin badges once from the previous version's coin balance; clears the coin mode.
    static void GrantLegacyBadgesFromCoins(int coins);
    static void EnsureBadgesLoaded(bool forceReload);
    static void ClearLocalState();  // Forgets the record and deletes its three keys (no save).
};
