// Ranks reached elsewhere count as shown.
#include "progress/RankMonitor.h"

#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "platform/Format.h"
#include "progress/Rank.h"
#include "progress/UserMgr.h"

void RankMonitor::SyncRankShown() {
    const int completed = UserMgr::GetMaxLevelCompleted();
    const int code = Rank::GetExtendedRankCode(completed);
    if (code <= TavrinPrefs::GetInt(SP_LAST_RANK_SHOWN, 0))
        return;
    TavrinPrefs::SetInt(SP_LAST_RANK_SHOWN, code, true);
    Tavrin::LogD("RankMonitor",
                 platform::Format("Sincronizado rango mostrado hasta {0} (nivel {1}).", code, completed));
}
