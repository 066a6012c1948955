// The rewarded unlock of a past month.
#include "challenges/DailyChallengePanel_Reward.h"

#include "challenges/DailyChallengePanel.h"
#include "engine/Object.h"

void DailyChallengePanel_Reward::RememberPendingMonth() {
    if (const DailyChallengePanel* panel = dcPanel.Get()) {
        pendingYear = panel->YearToUnlock();
        pendingMonth112 = panel->Month112ToUnlock();
    }
}

void DailyChallengePanel_Reward::OnEnable() {
    const int year = pendingYear;
    const int month112 = pendingMonth112;
    pendingYear = 0;
    pendingMonth112 = 0;
    GetObject()->SetActive(false);
    // Enabled without an ad asked for (a scene that starts it shown): nothing is given.
    if (year <= 0 || month112 <= 0)
        return;
    if (DailyChallengePanel* panel = dcPanel.Get())
        panel->UnlockMonth(year, month112);
}
