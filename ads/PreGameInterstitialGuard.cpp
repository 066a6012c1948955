// The pre-game interstitial marker: three keys written and deleted together.
#include "ads/PreGameInterstitialGuard.h"

#include "ads/FirebaseMgr.h"
#include "core/TavrinPrefs.h"

// Keeps a stored note that an interstitial is about to open before a level, with the mode and
// level it was meant for. MarkPending writes it, ClearPending removes it with a reason, and
// ShouldSkipAndConsume turns a note that is still there into one skipped ad. SP_PENDING alone
// decides whether a note exists; the mode and level only feed the breadcrumb.
void PreGameInterstitialGuard::MarkPending(GameModeMgr::Mode mode, int levelId) {
    TavrinPrefs::SetBool(SP_PENDING, true, true);
    TavrinPrefs::SetInt(SP_MODE, static_cast<int>(mode), true);
    TavrinPrefs::SetInt(SP_LEVEL, levelId, true);
    Log("pregame_ad_guard_pending", mode, levelId, "");
}

void PreGameInterstitialGuard::ClearPending(GameModeMgr::Mode mode, int levelId, const std::string& reason) {
    if (!HasPending())
        return;
    Log("pregame_ad_guard_clear", mode, levelId, "reason:" + reason);
    DeleteMarker();
}

bool PreGameInterstitialGuard::HasPending() {
    return TavrinPrefs::GetBool(SP_PENDING, false);
}

bool PreGameInterstitialGuard::ShouldSkipAndConsume(GameModeMgr::Mode mode, int levelId) {
    if (!HasPending())
        return false;
    const int pendingMode = TavrinPrefs::GetInt(SP_MODE, 0);
    const int pendingLevel = TavrinPrefs::GetInt(SP_LEVEL, 0);
    // Logged before the deletion, with the requested level beside the stored one, since the two
    // may differ.
    Log("pregame_ad_guard_skip", mode, levelId,
        "pending_mode:" + std::to_string(pendingMode) + " pending_level:" + std::to_string(pendingLevel));
    // Deleted before the answer, so one leftover marker costs one interstitial and not each later
    // one.
    DeleteMarker();
    return true;
}

void PreGameInterstitialGuard::Log(const std::string& stage, GameModeMgr::Mode mode, int levelId,
                                   const std::string& details) {
    try {
        std::string line = "dc_open stage:" + stage + " mode:" + GameModeMgr::GetModeName(mode) +
                           " level:" + std::to_string(levelId);
        if (!details.empty())
            line += " " + details;
        FirebaseMgr::Instance().LogCrashlyticsBreadcrumb(line);
    } catch (...) {
        // A breadcrumb must never stop the level start.
    }
}

void PreGameInterstitialGuard::DeleteMarker() {
    TavrinPrefs::DeleteKeys({SP_PENDING, SP_MODE, SP_LEVEL});
    TavrinPrefs::Save();
}
