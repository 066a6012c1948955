// The rewarded-ad button and the free-star button.
#include "board/WatchAd_Button.h"

#include "challenges/FortunePanel.h"

#include <algorithm>

#include "board/Game_Events.h"
#include "board/Lives.h"
#include "board/ThemeMgr.h"
#include "board/YozAssistMgr.h"
#include "core/GameData.h"
#include "core/MyScenes.h"
#include "core/SFX_Manager.h"
#include "core/Tavrin.h"
#include "core/TavrinTools.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ui/Selectable.h"
#include "platform/Localization.h"
#include "progress/UserMgr.h"

namespace {

// Runs two buttons that give the player a reward: one through a rewarded ad, one through a free
// assist with a countdown. The ad button pauses the board on a click, then shows a loaded ad or
// waits for one to load. Ad callbacks and status events mostly just set flags; Update acts on them
// in a later pass, paying the reward, switching panels and resuming play. Where no reward comes,
// Resume puts the earlier game status back. The free button has no waiting stage: it consumes the
// assist and recovers a life within the click.
void Play(SFX_Manager::AudioClip clip) {
    if (SFX_Manager* sfx = SFX_Manager::Instance())
        sfx->PlayAudio(clip);
}

bool InBoardScene() {
    return engine::SceneManager::GetActiveScene().BuildIndex() == static_cast<int>(MyScenes::GAMEPLAY);
}

void SetActiveAll(const std::vector<engine::Handle<engine::Object>>& panels, bool active) {
    for (const auto& panel : panels) {
        if (engine::Object* p = panel.Get())
            p->SetActive(active);
    }
}

void SetInteractable(engine::Component& owner, bool on) {
    if (auto* selectable = owner.GetComponent<engine::Selectable>())
        selectable->SetInteractable(on);
}

}  // namespace

// Uses Existing() and reports NONE when there is no ads object, so callers can treat "no ads" and
// "nothing loading" alike.
AdsSetup::AD_STATUS WatchAd_Button::GetCurrentRewardedStatus() {
    AdsSetup* ads = AdsSetup::Existing();
    return ads != nullptr ? ads->GetRewardedStatus() : AdsSetup::AD_STATUS::NONE;
}

// Subscribes first, then takes over the current status by hand, because a status reached before
// the subscription raises no event here. With rewarded ads off the whole object is hidden instead.
void WatchAd_Button::OnEnable() {
    AdsSetup::OnRewardedStatusChange.Add([this](AdsSetup::AD_STATUS s) { OnRewardedStatusChange(s); }, this);
    AdsSetup* ads = AdsSetup::Existing();
    if (ads != nullptr && ads->IsRewardedEnabled()) {
        lastRewardedStatus = ads->GetRewardedStatus();
        RefreshVisualState(lastRewardedStatus);
        OnRewardedStatusChange(lastRewardedStatus);
    } else {
        GetObject()->SetActive(false);
    }
}

// Drops any wait for an ad, so one that loads later does not open by itself. The giveReward flags
// are left alone: a reward already earned stays recorded until Update runs. A leftover
// statusBeforeAd does no harm, since the next board click overwrites it once pausedForRewardedAd
// is false.
void WatchAd_Button::OnDisable() {
    AdsSetup::OnRewardedStatusChange.RemoveOwner(this);
    pendingRewardedShow = false;
    tryShowPendingRewarded = false;
    pausedForRewardedAd = false;
}

// Returns false, leaving placement untouched, when the reward type has no known placement, such as
// OTHER outside a FortunePanel. OnClick then loads without a placement.
bool WatchAd_Button::TryGetRewardedPlacement(RewardedIntentStats::RewardedPlacement& placement) const {
    switch (rewardType) {
        case AdsSetup::REWARD_TYPE::GEM:
            placement = RewardedIntentStats::RewardedPlacement::Hint;
            return true;
        case AdsSetup::REWARD_TYPE::STAR:
            placement = Lives::Instance() != nullptr
                            ? Lives::Instance()->GetRewardedPlacement()
                            : RewardedIntentStats::RewardedPlacement::LivesPerfectRun;
            return true;
        case AdsSetup::REWARD_TYPE::OTHER:
            if (const auto* panel = GetComponentInParent<FortunePanel>()) {
                placement = panel->GetRewardedPlacement();
                return true;
            }
            break;
    }
    return false;
}

void WatchAd_Button::OnClick() {
    Play(SFX_Manager::AudioClip::CLICK);
    if (onAdRequested)
        onAdRequested();
    if (InBoardScene()) {
        GameData& game = GameData::Instance();
        // Only the first click records the status. A repeat click while the board is already
        // paused for the ad would otherwise save PAUSED and lose the real one, for example a lost
        // game.
        if (!pausedForRewardedAd)
            statusBeforeAd = static_cast<int>(game.gameStatus);
        game.SetGameStatus(GameData::GameStatus::PAUSED);
        pausedForRewardedAd = true;
    }
    RewardedIntentStats::RewardedPlacement placement{};
    const bool hasPlacement = TryGetRewardedPlacement(placement);
    AdsSetup* ads = AdsSetup::Instance();
    if (ads == nullptr) {
        // The pause was set above, so each exit that brings no ad has to undo it.
        Resume();
        return;
    }
    if (GetCurrentRewardedStatus() == AdsSetup::AD_STATUS::LOADED) {
        if (hasPlacement)
            ads->LoadRewardedAd(placement);
        ShowRewardedAd();
        return;
    }
    // Set before the load call, so that a LOADED event raised during that call already finds the
    // wait in place and schedules the show.
    pendingRewardedShow = true;
    refreshInteractableStatus = true;
    if (hasPlacement)
        ads->LoadRewardedAd(placement);
    else
        ads->LoadRewardedAd();
    if (GetCurrentRewardedStatus() == AdsSetup::AD_STATUS::NONE) {
        // Nothing is loading (no provider, or rewarded ads off): no ad will come, so the board is not
        // left paused waiting for one.
        pendingRewardedShow = false;
        Resume();
    }
}

// Does nothing to the game status unless this button paused the board and the board scene is still
// active. The saved status is cleared either way, so a second call changes nothing.
void WatchAd_Button::Resume() {
    // Back to what the board was before the ad: a lost game stays lost behind its game-over panel.
    if (pausedForRewardedAd && InBoardScene()) {
        // -1 means no status was saved and counts as PLAYING. A saved PAUSED also becomes PLAYING,
        // so the board does not stay paused with nothing left to resume it.
        const auto status = statusBeforeAd >= 0 ? static_cast<GameData::GameStatus>(statusBeforeAd)
                                                : GameData::GameStatus::PLAYING;
        GameData::Instance().SetGameStatus(
            status == GameData::GameStatus::PAUSED ? GameData::GameStatus::PLAYING : status);
    }
    pausedForRewardedAd = false;
    statusBeforeAd = -1;
}

void WatchAd_Button::ShowRewardedAd() {
    pendingRewardedShow = false;
    // The callbacks can run after the button is gone, so they hold a handle and check it rather
    // than capturing this.
    engine::Handle<WatchAd_Button> self(this);
    AdsSetup* ads = AdsSetup::Instance();
    const bool shown = ads != nullptr && ads->ShowRewardedAd(
                                             [self] {
                                                 WatchAd_Button* button = self.Get();
                                                 if (button == nullptr)
                                                     return;
                                                 // Only marks which reward was earned; Update pays
                                                 // it. The close callback reads the same flags to
                                                 // tell a finished ad from an abandoned one.
                                                 switch (button->rewardType) {
                                                     case AdsSetup::REWARD_TYPE::STAR:
                                                         button->giveRewardStar = true;
                                                         break;
                                                     case AdsSetup::REWARD_TYPE::GEM:
                                                         button->giveRewardGem = true;
                                                         break;
                                                     case AdsSetup::REWARD_TYPE::OTHER:
                                                         button->giveRewardOther = true;
                                                         break;
                                                     // No flag is set here, so closing the ad resumes the
                                                     // board without a reward.
                                                     default:
                                                         Tavrin::LogE("WatchAd_Button", "Invalid Reward");
                                                 }
                                             },
                                             [self] {
                                                 // A reward earned is applied (and the board resumed) in the
                                                 // next frame.
                                                 if (WatchAd_Button* button = self.Get();
                                                     button != nullptr && !button->giveRewardStar &&
                                                     !button->giveRewardGem && !button->giveRewardOther)
                                                     button->Resume();
                                             });
    if (!shown) {
        // If the ad could not be shown but another is loading, the wait starts again and the
        // LOADED event retries. With any other status the board resumes at once.
        pendingRewardedShow = GetCurrentRewardedStatus() == AdsSetup::AD_STATUS::LOADING;
        if (!pendingRewardedShow)
            Resume();
    }
    refreshInteractableStatus = true;
}

// Storing the status here means Update sees no difference on its next pass, so
// refreshInteractableStatus is what makes it repaint. Showing the ad is likewise left to Update
// instead of being started inside the event.
void WatchAd_Button::OnRewardedStatusChange(AdsSetup::AD_STATUS status) {
    lastRewardedStatus = status;
    if (pendingRewardedShow && status == AdsSetup::AD_STATUS::LOADED)
        tryShowPendingRewarded = true;
    refreshInteractableStatus = true;
}

void WatchAd_Button::Update() {
    const AdsSetup::AD_STATUS status = GetCurrentRewardedStatus();
    // Polling also catches a status that changed without an event reaching this button.
    if (status != lastRewardedStatus) {
        lastRewardedStatus = status;
        RefreshVisualState(status);
    } else if (refreshInteractableStatus) {
        refreshInteractableStatus = false;
        RefreshVisualState(status);
    }
    if (tryShowPendingRewarded) {
        // Cleared before the call, so one LOADED event leads to one attempt.
        tryShowPendingRewarded = false;
        ShowRewardedAd();
    }
    // Taken before the flags are cleared below, as the shared steps after the payout still need to
    // know that something was earned.
    const bool rewarded = giveRewardGem || giveRewardStar || giveRewardOther;
    if (giveRewardGem) {
        giveRewardGem = false;
        UserMgr::AddGems(rewardQuantity);
    }
    if (giveRewardStar) {
        giveRewardStar = false;
        if (Lives* lives = Lives::Instance())
            lives->RecoverLive();
    }
    // OTHER credits nothing here; its effect is the panel switch that follows.
    giveRewardOther = false;
    if (!rewarded)
        return;
    SetActiveAll(panelsToHide, false);
    SetActiveAll(panelsToShow, true);
    // Goes straight to PLAYING rather than through Resume: after a reward, a game that was lost
    // before the ad continues instead of returning to its lost state.
    if (InBoardScene())
        GameData::Instance().SetGameStatus(GameData::GameStatus::PLAYING);
    // Forgets the saved status, so a later Resume cannot bring it back over the running game.
    pausedForRewardedAd = false;
    statusBeforeAd = -1;
}

void WatchAd_Button::RefreshVisualState(AdsSetup::AD_STATUS status) {
    // While a wait is pending the button cannot be pressed again, the loading icon shows even if
    // the status is not LOADING, and the ad icon stays at half alpha.
    SetInteractable(*this, !pendingRewardedShow);
    if (engine::Image* loading = loadingIcon.Get())
        loading->GetObject()->SetActive(status == AdsSetup::AD_STATUS::LOADING || pendingRewardedShow);
    if (engine::Image* icon = watchAdIcon.Get()) {
        const bool ready = status == AdsSetup::AD_STATUS::LOADED && !pendingRewardedShow;
        icon->SetColor(icon->GetColor().WithAlpha(ready ? 1.0f : 0.5f));
    }
}

// --- FreeStar_Button ---

bool FreeStar_Button::ShouldBeVisible() {
    return YozAssistMgr::IsSupported(YozAssistMgr::AssistType::RecoverStar, GameData::Instance().mode);
}

// In a mode without this assist the button hides before subscribing to anything. Otherwise it
// forces a first repaint, since the last shown values may be stale from an earlier time on screen.
void FreeStar_Button::OnEnable() {
    if (!ShouldBeVisible()) {
        GetObject()->SetActive(false);
        return;
    }
    YozAssistMgr::OnAssistStateChanged.Add(
        [this](YozAssistMgr::AssistType type, GameModeMgr::Mode mode) {
            // Changes to other assists or other modes do not affect this button's text.
            if (type == YozAssistMgr::AssistType::RecoverStar && mode == GameData::Instance().mode)
                RefreshVisualState(true);
        },
        this);
    Game_Events::On_Theme_Change.Add([this](const Theme& theme) { OnThemeChanged(theme); }, this);
    RefreshVisualState(true);
}

void FreeStar_Button::OnDisable() {
    YozAssistMgr::OnAssistStateChanged.RemoveOwner(this);
    Game_Events::On_Theme_Change.RemoveOwner(this);
}

// Keeps the theme it was handed, so later repaints use it ahead of the manager's.
void FreeStar_Button::OnThemeChanged(const Theme& theme) {
    activeTheme = theme;
    RefreshVisualState(true);
}

void FreeStar_Button::RefreshVisualState(bool forceRefresh) {
    const GameModeMgr::Mode mode = GameData::Instance().mode;
    YozAssistMgr& assists = YozAssistMgr::Instance();
    const bool available = assists.IsFreeAvailable(YozAssistMgr::AssistType::RecoverStar, mode);
    const int remaining = assists.GetRemainingSeconds(YozAssistMgr::AssistType::RecoverStar, mode);
    // An unforced call repaints only when availability or the remaining seconds differ from what
    // is shown.
    if (!forceRefresh && available == lastAvailable && remaining == lastRemainingSeconds)
        return;
    lastAvailable = available;
    lastRemainingSeconds = remaining;
    SetInteractable(*this, available);
    engine::Text* text = stateText.Get() != nullptr ? stateText.Get()
                                                    : GetObject()->GetComponentInChildren<engine::Text>(true);
    if (text == nullptr)
        return;
    if (!YozAssistMgr::IsSupported(YozAssistMgr::AssistType::RecoverStar, mode)) {
        text->SetText("");
        return;
    }
    // Declared before the reference because theme may bind to it: first the theme received by
    // event, then the manager's active one, then these defaults.
    const Theme fallback;
    const Theme& theme =
        activeTheme ? *activeTheme : (ThemeMgr::HasActiveTheme() ? ThemeMgr::activeTheme : fallback);
    text->SetColor(theme.keypadFreeAccentColor);
    // The formatter takes milliseconds: 90 seconds left become 90000, and a negative rest counts
    // as 0. The LL factor widens the product, which would overflow an int above 2147483 seconds.
    text->SetText(available ? platform::Localization::Translate("Common/priceFree", "Free")
                            : TavrinTools::MillisToLocalTimeFormat(std::max(0, remaining) * 1000LL));
}

void FreeStar_Button::OnClick() {
    Play(SFX_Manager::AudioClip::CLICK);
    // Checking and consuming are one call, so its result alone decides. On false the locked sound
    // plays and lives, panels and game status stay as they were.
    if (!YozAssistMgr::Instance().TryConsumeFree(YozAssistMgr::AssistType::RecoverStar,
                                                 GameData::Instance().mode)) {
        Play(SFX_Manager::AudioClip::CLICK_LOCKED);
        return;
    }
    Play(SFX_Manager::AudioClip::HINT);
    if (Lives* lives = Lives::Instance())
        lives->RecoverLive();
    SetActiveAll(panelsToHide, false);
    SetActiveAll(panelsToShow, true);
    if (InBoardScene())
        GameData::Instance().SetGameStatus(GameData::GameStatus::PLAYING);
}
