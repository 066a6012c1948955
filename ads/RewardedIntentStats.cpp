// The rewarded histories: ten characters per placement in the preference store.
#include "ads/RewardedIntentStats.h"

#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"

// Each placement's history is a ten-character string used as a sliding window, oldest character
// first. MarkLoadedOpportunity shifts it and appends '1', and MarkConsumed later turns the newest
// '1' into '2'. Both read through GetHistory and write through SaveHistory, so the preference
// store holds the only state. ShouldPreload turns the same string into a ratio of uses to
// opportunities. An offer has to be marked before its use, since a use that finds no '1' is
// dropped.
std::string RewardedIntentStats::GetPrefsKey(RewardedPlacement placement) {
    switch (placement) {
        case RewardedPlacement::LivesPerfectRun:
            return "kvx.ads.ris_001";
        case RewardedPlacement::LivesGameOver:
            return "kvx.ads.ris_002";
        case RewardedPlacement::Hint:
            return "kvx.ads.ris_003";
        case RewardedPlacement::FortuneDailyChallenge:
            return "kvx.ads.ris_004";
        case RewardedPlacement::FortuneEvent:
            return "kvx.ads.ris_005";
    }
    // Values outside the enum share this one key, and so one history.
    return "kvx.ads.ris_999";
}

std::string RewardedIntentStats::PlacementName(RewardedPlacement placement) {
    switch (placement) {
        case RewardedPlacement::LivesPerfectRun:
            return "LivesPerfectRun";
        case RewardedPlacement::LivesGameOver:
            return "LivesGameOver";
        case RewardedPlacement::Hint:
            return "Hint";
        case RewardedPlacement::FortuneDailyChallenge:
            return "FortuneDailyChallenge";
        case RewardedPlacement::FortuneEvent:
            return "FortuneEvent";
    }
    return std::to_string(static_cast<int>(placement));
}

std::string RewardedIntentStats::GetHistory(RewardedPlacement placement) {
    const std::string history = TavrinPrefs::GetString(GetPrefsKey(placement), "");
    // The fixed length lets MarkLoadedOpportunity drop one character, add one and still have ten.
    return history.size() == HISTORY_LENGTH ? history : EMPTY_HISTORY;
}

void RewardedIntentStats::SaveHistory(RewardedPlacement placement, const std::string& history) {
    if (history == EMPTY_HISTORY) {
        TavrinPrefs::DeleteKey(GetPrefsKey(placement));
        TavrinPrefs::Save();
    } else {
        TavrinPrefs::SetString(GetPrefsKey(placement), history, true);
    }
    Tavrin::LogD(
        "ADS", "Rewarded load history updated placement:" + PlacementName(placement) + " history:" + history);
}

void RewardedIntentStats::MarkLoadedOpportunity(RewardedPlacement placement) {
    // The oldest character falls out: "0000000012" becomes "0000000121".
    SaveHistory(placement, GetHistory(placement).substr(1) + '1');
}

void RewardedIntentStats::MarkConsumed(RewardedPlacement placement) {
    std::string history = GetHistory(placement);
    // The newest '1' may stand before a '2': "0000000112" becomes "0000000122".
    const std::size_t newest = history.rfind('1');
    if (newest == std::string::npos) {
        Tavrin::LogD(
            "ADS", "Rewarded consume ignored placement:" + PlacementName(placement) + " history:" + history);
        return;
    }
    history[newest] = '2';
    SaveHistory(placement, history);
}

bool RewardedIntentStats::HasHistory(RewardedPlacement placement) {
    return GetHistory(placement) != EMPTY_HISTORY;
}

float RewardedIntentStats::GetConsumedRatio(RewardedPlacement placement) {
    int opportunities = 0;
    int uses = 0;
    for (const char c : GetHistory(placement)) {
        // A '2' counts in both sums, as a used ad was also offered: "0000001222" gives 3 uses of 4
        // opportunities, 0.75.
        opportunities += c >= '1' ? 1 : 0;
        uses += c >= '2' ? 1 : 0;
    }
    return opportunities == 0 ? 0.0f : static_cast<float>(uses) / static_cast<float>(opportunities);
}

bool RewardedIntentStats::ShouldPreload(RewardedPlacement placement) {
    // Without the first test a placement with no history would score 0 and not be preloaded. With
    // history, 3 of 4 just passes and 2 of 3 does not.
    return !HasHistory(placement) || GetConsumedRatio(placement) >= GetPreloadThreshold();
}
