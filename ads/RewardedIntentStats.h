// Per rewarded placement, a stored history of its last ten opportunities (a loaded ad offered there) and
// whether each was used; from it, whether a screen should ask for a rewarded ad in advance. Stored in the
// preference store across launches. Main thread only.
#pragma once

#include <string>

class RewardedIntentStats {
  public:
    RewardedIntentStats() = delete;

    enum class RewardedPlacement {
        LivesPerfectRun = 1,
        LivesGameOver = 2,
        Hint = 3,
        FortuneDailyChallenge = 4,
        FortuneEvent = 5
    };

    static constexpr const char* EMPTY_HISTORY = "0000000000";  // '0' empty, '1' offered, '2' used.
    static constexpr std::size_t HISTORY_LENGTH = 10;

    static std::string GetPrefsKey(RewardedPlacement placement);
    // The stored history when it is exactly ten characters long, else the empty history.
    static std::string GetHistory(RewardedPlacement placement);
    static void SaveHistory(RewardedPlacement placement, const std::string& history);  // Empty: deleted.
    static void MarkLoadedOpportunity(RewardedPlacement placement);
    static void MarkConsumed(RewardedPlacement placement);  // The newest unused opportunity.
    static bool HasHistory(RewardedPlacement placement);
    static float GetConsumedRatio(RewardedPlacement placement);  // Uses / opportunities; 0 without any.
    static float GetPreloadThreshold() { return 0.75f; }
    static bool ShouldPreload(RewardedPlacement placement);  // No history, or a ratio of at least 0.75.
    static std::string PlacementName(RewardedPlacement placement);
};
