// The pre-game interstitial marker.
#include "ads/PreGameInterstitialGuard.h"

#include <fmt/format.h>

#include "ads/FirebaseMgr.h"
#include "core/TavrinPrefs.h"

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
    DeleteAll();
}

bool PreGameInterstitialGuard::HasPending() {
    return TavrinPrefs::GetBool(SP_PENDING, false);
}

bool PreGameInterstitialGuard::ShouldSkipAndConsume(GameModeMgr::Mode mode, int levelId) {
    if (!HasPending())
        return false;
    const int pendingMode = TavrinPrefs::GetInt(SP_MODE, 0);
    const int pendingLevel = TavrinPrefs::GetInt(SP_LEVEL, 0);
    Log("pregame_ad_guard_skip", mode, levelId,
        fmt::format("pending_mode:{0} pending_level:{1}", pendingMode, pendingLevel));
    DeleteAll();
    return true;
}

void PreGameInterstitialGuard::Log(const std::string& stage, GameModeMgr::Mode mode, int levelId,
                                   const std::string& details) {
    try {
        std::string text = fmt::format("dc_open stage:{0} mode:{1} level:{2}", stage,
                                       GameModeMgr::GetModeName(mode), levelId);
        if (!details.empty())
            text += " " + details;
        FirebaseMgr::Instance().LogCrashlyticsBreadcrumb(text);
    } catch (...) {
        // A breadcrumb never stops the level from starting.
    }
}

void PreGameInterstitialGuard::DeleteAll() {
    TavrinPrefs::DeleteKeys({SP_PENDING, SP_MODE, SP_LEVEL});
    TavrinPrefs::Save();
}
