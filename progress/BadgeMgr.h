// The badges on the player's profile. For now what the player reset, the splash, the main menu and the
// start-up migration need: forgetting the badge record, the beta badge's grant (only a beta build makes
// one), the years badge's pending advance, and the record with the coin badges of the previous version's
// balance; the merge, the years count and the texts come with the badges themselves.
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

    static void ClearLocalState();  // Forgets the record and deletes its three keys (no save).

    // On a beta build sets the beta cell of the badge record; the shipped build is never a beta build.
    static void GrantBetaBadgeIfNeeded();
    // Brings the years badge up to the account's age; nothing while the badge record is not kept.
    static void RefreshYearsBadge();
    // Reads and deletes the pending advance; true when it held more than 0 years.
    static bool TryConsumeYearsBadgeAdvance(int& years);

    // The badge record and the coin badges (progress/BadgeMgrLegacy.cpp).
    static bool HasBadge(BadgeId id);
    // Decides the coin badges once from the previous version's coin balance; clears the coin mode.
    static void GrantLegacyBadgesFromCoins(int coins);
    static void EnsureBadgesLoaded(bool forceReload);
};
