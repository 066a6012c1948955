// Opening the rank-up dialog once per rank, and the marks of merged and reset players.
#include "progress/RankMonitor.h"

#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "platform/Format.h"
#include "progress/Rank.h"
#include "progress/UserMgr.h"

// Compares the current extended rank code with the highest one stored, and acts only on a rise.
void RankMonitor::OnEnable() {
    CheckRankUnlocked();
}

void RankMonitor::CheckRankUnlocked() {
    const int code = Rank::GetExtendedRankCode(UserMgr::GetMaxLevelCompleted());
    // Even Unranked has code 1, above the default 0, so the first check after a reset passes.
    if (code <= TavrinPrefs::GetInt(SP_LAST_RANK_SHOWN, 0))
        return;
    if (engine::Object* panel = rankPanel.Get())
        panel->SetActive(true);
    // Stored even without a panel, so that rank is not announced later.
    TavrinPrefs::SetInt(SP_LAST_RANK_SHOWN, code, true);
}

void RankMonitor::SyncRankShown() {
    const int completed = UserMgr::GetMaxLevelCompleted();
    const int code = Rank::GetExtendedRankCode(completed);
    if (code <= TavrinPrefs::GetInt(SP_LAST_RANK_SHOWN, 0))
        return;
    // Raises the mark without touching a dialog, so the next check finds nothing new.
    TavrinPrefs::SetInt(SP_LAST_RANK_SHOWN, code, true);
    Tavrin::LogD(TAG,
                 platform::Format("Sincronizado rango mostrado hasta {0} (nivel {1}).", code, completed));
}

void RankMonitor::Reset() {
    TavrinPrefs::DeleteKey(SP_LAST_RANK_SHOWN);
}
