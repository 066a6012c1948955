// The badges on the player's profile. For now what the player reset, the splash and the main menu need:
// forgetting the badge record, the beta badge's grant (only a beta build makes one) and the years badge's
// pending advance; who holds which badge, the merge and the texts come with the badges themselves.
#pragma once

class BadgeMgr {
  public:
    BadgeMgr() = delete;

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
};
