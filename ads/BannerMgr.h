// On a screen that shows the network banner: while enabled it makes sure the banner is allowed, loaded and
// visible, looking again every 5 seconds of real time; when disabled or destroyed, or while banners are not
// allowed, it gives the banner up. The facade counts the screens that hold the banner, so the banner is
// only hidden and removed when the last one gives it up. UI state only.
#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"

class BannerMgr : public engine::Component {
  public:
    static constexpr double BannerRefreshInterval = 5.0;  // Seconds of real time, shared by all copies.

    void RefreshBannerState();
    void ApplyBannerBlockedState();

    bool IsBannerLoadRequested() const { return bannerLoadRequested; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    engine::Routine RefreshLoop();

    bool bannerLoadRequested = false;   // Allowed and loaded since it last gave the banner up.
    bool bannerBlockedApplied = false;  // Gave the banner up and has not asked for it since.
    engine::RoutineHandle refreshCoroutine;
};
