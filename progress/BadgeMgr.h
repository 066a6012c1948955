// The player's badges. What stands so far: the beta badge's grant (only a beta build makes one) and the
// years badge's advance that the main menu celebrates.
#pragma once

class BadgeMgr {
  public:
    BadgeMgr() = delete;

    static constexpr const char* SP_YEARS_BADGE_ADVANCE = "kvx.asgm_BM_003";  // Years reached, not yet shown.

    // On a beta build sets the beta cell of the badge record; the shipped build is never a beta build.
    static void GrantBetaBadgeIfNeeded();
    // Brings the years badge up to the account's age; nothing while no account creation date is known.
    static void RefreshYearsBadge();
    // Reads and deletes the pending advance; true when it held more than 0 years.
    static bool TryConsumeYearsBadgeAdvance(int& years);
};
