// The player's badges. What stands so far: the beta badge's grant, which only a beta build makes.
#pragma once

class BadgeMgr {
  public:
    // ---- The badge record and the coin badges (progress/BadgeMgrLegacy.cpp) ----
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
    static constexpr const char* SP_BADGES = "kvx.asgm_BM_001";
    static constexpr const char* SP_BADGES_TO_SYNC = "kvx.asgm_BM_002";  // Stored only as true.

    static bool HasBadge(BadgeId id);
    // Decides the coin badges once from the previous version's coin balance; clears the coin mode.
    static void GrantLegacyBadgesFromCoins(int coins);
    static void EnsureBadgesLoaded(bool forceReload);
    static void ClearLocalState();  // Forgets the record and deletes its keys (player reset).
    // ---- end of the badge record ----
    BadgeMgr() = delete;

    // On a beta build sets the beta cell of the badge record; the shipped build is never a beta build.
    static void GrantBetaBadgeIfNeeded();
};
