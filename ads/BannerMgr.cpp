// The banner's state on one screen.
#include "ads/BannerMgr.h"

#include "ads/AdsSetup.h"

// Asks the facade for the banner as soon as the screen is enabled, then again from a repeating
// routine, and gives it up on disabling. Two flags keep this idempotent: refreshing after a
// request changes nothing, and a destroy that follows a disable does not release twice.
void BannerMgr::OnEnable() {
    RefreshBannerState();
    StopRoutine(refreshCoroutine);
    refreshCoroutine = StartRoutine(RefreshLoop());
}

void BannerMgr::OnDisable() {
    StopRoutine(refreshCoroutine);
    refreshCoroutine = {};
    ApplyBannerBlockedState();
}

void BannerMgr::OnDestroy() {
    ApplyBannerBlockedState();
}

engine::Routine BannerMgr::RefreshLoop() {
    for (;;) {
        co_await engine::WaitRealtime(BannerRefreshInterval);
        RefreshBannerState();
    }
}

void BannerMgr::RefreshBannerState() {
    AdsSetup* ads = AdsSetup::Existing();
    if (ads == nullptr)
        return;
    if (!ads->IsBannerEnabled()) {
        ApplyBannerBlockedState();
        return;
    }
    // Cleared ahead of the early return, so a later release still runs when the request below was
    // not reached yet.
    bannerBlockedApplied = false;
    if (bannerLoadRequested || !ads->IsInitialized())
        return;
    ads->RequestBanner(this);
    ads->SetBannerDisplayAllowed(true);
    ads->LoadBannerAd();
    bannerLoadRequested = true;
}

void BannerMgr::ApplyBannerBlockedState() {
    AdsSetup* ads = AdsSetup::Existing();
    if (ads == nullptr || bannerBlockedApplied)
        return;
    // Another screen that still holds the banner keeps it; the last one to let go removes it.
    if (ads->ReleaseBanner(this)) {
        ads->SetBannerDisplayAllowed(false);
        ads->DestroyBannerAd();
    }
    bannerLoadRequested = false;
    bannerBlockedApplied = true;
}
