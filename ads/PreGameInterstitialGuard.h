// A stored marker set just before an interstitial shown ahead of a daily-challenge level and cleared once
// its board opens: a marker that survives (the app ended during the ad) skips the next such interstitial
// once. Stored in the preference store. Main thread only.
#pragma once

#include <string>

#include "core/GameModeMgr.h"

class PreGameInterstitialGuard {
  public:
    PreGameInterstitialGuard() = delete;

    static constexpr const char* SP_PENDING = "kvx.asad_PIG_001";
    static constexpr const char* SP_MODE = "kvx.asad_PIG_002";
    static constexpr const char* SP_LEVEL = "kvx.asad_PIG_003";

    static void MarkPending(GameModeMgr::Mode mode, int levelId);
    // Only with a marker: breadcrumb, then the marker goes. reason: "gameplay_awake", "ad_not_shown",
    // "ensure_level_failed".
    static void ClearPending(GameModeMgr::Mode mode, int levelId, const std::string& reason);
    static bool HasPending();
    // True (and the marker goes) when any marker is pending, whatever it was stored for.
    static bool ShouldSkipAndConsume(GameModeMgr::Mode mode, int levelId);
    // The "dc_open" breadcrumb; never throws.
    static void Log(const std::string& stage, GameModeMgr::Mode mode, int levelId,
                    const std::string& details);

  private:
    static void DeleteMarker();
};
