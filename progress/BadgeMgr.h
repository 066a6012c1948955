// The badges on the player's profile. For now only what the player reset needs: forgetting the badge
// record; who holds which badge, the merge and the texts come with the badges themselves.
#pragma once

class BadgeMgr {
  public:
    BadgeMgr() = delete;

    static constexpr const char* SP_BADGES = "kvx.asgm_BM_001";          // The badge record.
    static constexpr const char* SP_BADGES_TO_SYNC = "kvx.asgm_BM_002";  // The record must be uploaded.
    static constexpr const char* SP_YEARS_ADVANCE = "kvx.asgm_BM_003";   // Years of a new anniversary.

    static void ClearLocalState();  // Forgets the record and deletes its three keys (no save).
};
