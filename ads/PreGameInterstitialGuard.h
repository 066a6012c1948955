// The stored marker of an interstitial shown just before a daily-challenge level: set before the ad, cleared
// once the level's board has opened. A marker that survives (the app ended during the ad, say) makes the
// next guarded interstitial be skipped once, whatever mode and level it was stored for. Kept in the
// preferences with immediate saves; main thread.
#pragma once

#include <string>

#include "core/GameModeMgr.h"

class PreGameInterstitialGuard {
  public:
    PreGameInterstitialGuard() = delete;

    static constexpr const char* SP_PENDING = "kvx.asad_PIG_001";  // bool, default false.
    static constexpr const char* SP_MODE = "kvx.asad_PIG_002";     // int: the mode it was stored for.
    static constexpr const char* SP_LEVEL = "kvx.asad_PIG_003";    // int: the level it was stored for.

    static void MarkPending(GameModeMgr::Mode mode, int levelId);
    // Only while a marker is pending: a breadcrumb with the reason, then the three keys go.
    static void ClearPending(GameModeMgr::Mode mode, int levelId, const std::string& reason);
    static bool HasPending();
    // True (and the marker goes) when one is pending.
    static bool ShouldSkipAndConsume(GameModeMgr::Mode mode, int levelId);
    // "dc_open stage:{0} mode:{1} level:{2}" and the details after a blank; never throws.
    static void Log(const std::string& stage, GameModeMgr::Mode mode, int levelId,
                    const std::string& details);

  private:
    static void DeleteAll();
};
