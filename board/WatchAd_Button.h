// A button that grants a reward for a rewarded ad (a star, gems, or a reward its panel applies), and the
// free-star button of the free assists. The ad's callbacks only set flags; rewards are applied in the next
// frame. UI state only.
#pragma once

#include <climits>
#include <functional>
#include <optional>
#include <vector>

#include "ads/AdsSetup.h"
#include "board/Theme.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/Text.h"

class WatchAd_Button : public engine::Component, public engine::PointerClickHandler {
  public:
    AdsSetup::REWARD_TYPE rewardType = AdsSetup::REWARD_TYPE::STAR;
    int rewardQuantity = 1;
    engine::Handle<engine::Image> watchAdIcon, loadingIcon;
    std::vector<engine::Handle<engine::Object>> panelsToHide, panelsToShow;
    // Optional, set in the scene: runs when the player asks for the ad, before it is requested, so that a
    // panel can remember what the coming reward is for.
    std::function<void()> onAdRequested;

    void OnPointerClick(const engine::PointerEventData& /*data*/) override { OnClick(); }
    void OnClick();
    void ShowRewardedAd();
    void OnRewardedStatusChange(AdsSetup::AD_STATUS status);
    bool TryGetRewardedPlacement(RewardedIntentStats::RewardedPlacement& placement) const;
    static AdsSetup::AD_STATUS GetCurrentRewardedStatus();
    void RefreshVisualState(AdsSetup::AD_STATUS status);
    bool IsPending() const { return pendingRewardedShow; }

  protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

  private:
    void Resume();
    bool refreshInteractableStatus = false;
    bool giveRewardStar = false, giveRewardGem = false, giveRewardOther = false;
    bool pendingRewardedShow = false, tryShowPendingRewarded = false, pausedForRewardedAd = false;
    int statusBeforeAd = -1;  // The game status this button found when it paused the board.
    AdsSetup::AD_STATUS lastRewardedStatus = AdsSetup::AD_STATUS::NONE;
};

class FreeStar_Button : public engine::Component, public engine::PointerClickHandler {
  public:
    engine::Handle<engine::Text> stateText;
    std::vector<engine::Handle<engine::Object>> panelsToHide, panelsToShow;

    void OnPointerClick(const engine::PointerEventData& /*data*/) override { OnClick(); }
    void OnClick();
    void RefreshVisualState(bool forceRefresh);
    void OnThemeChanged(const Theme& theme);
    static bool ShouldBeVisible();

  protected:
    void OnEnable() override;
    void Update() override { RefreshVisualState(false); }
    void OnDisable() override;

  private:
    std::optional<Theme> activeTheme;  // The theme last raised; the active one of ThemeMgr until then.
    int lastRemainingSeconds = INT_MIN;
    bool lastAvailable = false;
};
