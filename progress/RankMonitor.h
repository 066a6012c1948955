// Announces a higher rank once. For now the merge's part: marking ranks reached elsewhere as shown; the
// rank-up dialog comes with the rank screens.
#pragma once

class RankMonitor {
  public:
    static constexpr const char* SP_LAST_RANK_SHOWN = "kvx.rm_001";  // Highest extended rank code shown.

    // Called after each merge of the user record, so that ranks reached on another device are not announced.
    static void SyncRankShown();
};
