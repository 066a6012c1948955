// The board's lives, game over and the star-back offers.
#include "board/Lives.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "board/BoardOptionsMgr.h"
#include "board/Game_Events.h"
#include "board/YozAssistMgr.h"
#include "core/GameData.h"
#include "core/LevelData.h"
#include "core/RunState.h"
#include "core/SFX_Manager.h"
#include "core/TavrinPrefs.h"

// Tracks the board's remaining lives and drives the stars, game over and the offers to win a star
// back. Code that changes the count sets updateLivesRequested, and Update redraws on a later
// frame, so several changes in between cost one redraw. A saved count may arrive before the
// component exists; it then waits in pendingRestore until Start takes it. A declined offer is kept
// in the preference store per game mode, as the number of lives left at that moment.
void Lives::Awake() {
    // The newest board wins: an earlier instance loses its object, and this one takes its place.
    if (Lives* earlier = instance.Get(); earlier != nullptr && earlier != this)
        engine::Destroy(earlier->GetObject());
    instance = this;
    if (AdsSetup* ads = AdsSetup::Existing())
        adStarEnabled = ads->IsRewardedEnabled();
}

void Lives::OnEnable() {
    Game_Events::On_Wrong_Number.Add([this] { Wrong_Number(); }, this);
    AdsSetup::OnRewardedStatusChange.Add([this](AdsSetup::AD_STATUS s) { RewardedStatusChange(s); }, this);
}

void Lives::OnDisable() {
    Game_Events::On_Wrong_Number.RemoveOwner(this);
    AdsSetup::OnRewardedStatusChange.RemoveOwner(this);
}

void Lives::OnDestroy() {
    // A replaced instance may be destroyed after its successor has registered, and must not clear
    // the successor's state.
    if (instance.Get() == this) {
        instance = nullptr;
        pendingRestore.reset();  // A hand-over never reaches a later board.
    }
}

void Lives::Start() {
    started = true;
    GameData& game = GameData::Instance();
    // A count handed over through RestoreFromBoard takes precedence over the one in LevelData and
    // is used once.
    if (pendingRestore) {
        lives = *pendingRestore;
        pendingRestore.reset();
    } else if (game.continue_previous_game) {
        lives = LevelData::ReadData_Lives(game.mode);
    }
    if (!game.continue_previous_game)
        SetStarBackDeclined(-1);  // A new game gets the offer again.
    lastTimerVisible = BoardOptionsMgr::IsTimerVisible();
    updateLivesRequested = true;
    // A resumed game that had run out of lives is lost, not playable on to a win.
    if (game.continue_previous_game && lives <= 0)
        CheckGameOver();
}

void Lives::RestoreFromBoard(int savedLives) {
    // A negative count becomes 0, and one above TOTAL_LIVES becomes TOTAL_LIVES.
    const int value = std::clamp(savedLives, 0, TOTAL_LIVES);
    if (Lives* current = Instance())
        current->ApplyRestoredLives(value);
    else
        pendingRestore = value;
}

void Lives::ApplyRestoredLives(int savedLives) {
    lives = savedLives;
    updateLivesRequested = true;
    // Before Start only the count is set; Start does its own game-over check for a continued game.
    if (started && lives <= 0)
        CheckGameOver();
}

int Lives::GetCurrentLives() {
    if (Instance() == nullptr)
        throw std::logic_error("Lives::GetCurrentLives without a board");
    return Instance()->lives;
}

GameModeMgr::Mode Lives::GetCurrentGameMode() {
    return GameData::Instance().mode;
}

void Lives::Wrong_Number() {
    // The count stops at zero, so in CLASSIC mode wrong numbers can go on without taking it
    // negative.
    if (lives > 0) {
        --lives;
        updateLivesRequested = true;
    }
    CheckGameOver();
}

void Lives::CheckGameOver() {
    // Running out of lives does not end a game in CLASSIC mode.
    if (lives > 0 || GetCurrentGameMode() == GameModeMgr::Mode::CLASSIC)
        return;
    // The status is set before the event, so its listeners already find the game LOST.
    GameData::Instance().SetGameStatus(GameData::GameStatus::LOST);
    Game_Events::On_GameOver_Method();
    // Rewarded ads must have been enabled when this board awoke and still be enabled now.
    if (AdsSetup* ads = AdsSetup::Existing(); ads != nullptr && adStarEnabled && ads->IsRewardedEnabled()) {
        if (RewardedIntentStats::ShouldPreload(GetRewardedPlacement()))
            ads->LoadRewardedAd(GetRewardedPlacement());
    }
    SetActiveSafe(gameover_panel.Get(), true);
    if (SFX_Manager* sfx = SFX_Manager::Instance())
        sfx->PlayAudio(SFX_Manager::AudioClip::GAME_OVER);
}

void Lives::RecoverLive() {
    if (lives < TOTAL_LIVES) {
        ++lives;
        updateLivesRequested = true;
        // Forgets an earlier refusal, so the offer can return when the next star is lost. At full
        // lives nothing changes.
        SetStarBackDeclined(-1);
    }
}

void Lives::Reset_Lives() {
    lives = TOTAL_LIVES;
    updateLivesRequested = true;
    SetStarBackDeclined(-1);
}

void Lives::DeclineStarBack() {
    // Without a board the refusal is recorded as if made at full lives.
    SetStarBackDeclined(Instance() != nullptr ? Instance()->lives : TOTAL_LIVES);
}

bool Lives::IsStarBackDeclined() const {
    const std::string key = SP_STAR_BACK_DECLINED + std::to_string(static_cast<int>(GetCurrentGameMode()));
    const int declinedAt = TavrinPrefs::GetInt(key, -1);
    // A refusal holds until another life is lost. Declined at 2, the offer stays away at 2 but
    // returns at 1, as 1 >= 2 is false. The default of -1 means no refusal is stored.
    return declinedAt >= 0 && lives >= declinedAt;
}

void Lives::SetStarBackDeclined(int livesLeft) {
    const std::string key = SP_STAR_BACK_DECLINED + std::to_string(static_cast<int>(GetCurrentGameMode()));
    // Skips the write when nothing changes. A missing key reads as -1, so clearing a refusal that
    // was not stored costs no save.
    if (TavrinPrefs::GetInt(key, -1) == livesLeft)
        return;
    if (livesLeft < 0) {
        TavrinPrefs::DeleteKey(key);
        TavrinPrefs::Save();
    } else {
        TavrinPrefs::SetInt(key, livesLeft, true);
    }
}

RewardedIntentStats::RewardedPlacement Lives::GetRewardedPlacement() const {
    return lives <= 0 ? RewardedIntentStats::RewardedPlacement::LivesGameOver
                      : RewardedIntentStats::RewardedPlacement::LivesPerfectRun;
}

void Lives::RewardedStatusChange(AdsSetup::AD_STATUS status) {
    if (status == AdsSetup::AD_STATUS::LOADED && lives < TOTAL_LIVES)
        CheckGetStarBack();
}

void Lives::UpdateLives() {
    auto show = [](engine::Image* star, const engine::Sprite& sprite) {
        if (star != nullptr)
            star->SetSprite(sprite);
    };
    // Stars go out from star1 onwards: with 2 lives star1 is disabled while star2 and star3 stay
    // lit.
    const bool s1 = lives >= 3;
    const bool s2 = lives >= 2;
    const bool s3 = lives >= 1;
    show(star1.Get(), s1 ? starEnabled : starDisabled);
    show(star2.Get(), s2 ? starEnabled : starDisabled);
    show(star3.Get(), s3 ? starEnabled : starDisabled);
    if (lives == TOTAL_LIVES) {
        SetActiveSafe(getStarBackPanel.Get(), false);
        // At 0 lives neither branch runs, so the offer panel and buttons are left as they are.
        HideAllStatusbarRecoveryButtons();
    } else if (lives == 1 || lives == 2) {
        CheckGetStarBack();
    }
}

void Lives::Update() {
    const bool timerVisible = BoardOptionsMgr::IsTimerVisible();
    // The timer option decides between the vertical and horizontal buttons. It is compared on
    // every update, so a change made during play swaps them.
    if (timerVisible != lastTimerVisible) {
        lastTimerVisible = timerVisible;
        RefreshStatusbarRecoveryButtons();
    }
    if (showGetBackStarPanel) {
        showGetBackStarPanel = false;
        if (RewardedIntentStats::ShouldPreload(GetRewardedPlacement())) {
            if (AdsSetup* ads = AdsSetup::Existing())
                ads->LoadRewardedAd(GetRewardedPlacement());
        }
        // A refusal holds back only the panel; the ad preload above and the status bar buttons
        // below go ahead regardless.
        if (!IsStarBackDeclined())
            SetActiveSafe(getStarBackPanel.Get(), true);
        RefreshStatusbarRecoveryButtons();
    }
    if (updateLivesRequested) {
        // Cleared before the call, so a request made during UpdateLives is kept for the next
        // update.
        updateLivesRequested = false;
        UpdateLives();
    }
}

void Lives::RefreshStatusbarRecoveryButtons() {
    if (lives >= TOTAL_LIVES) {
        HideAllStatusbarRecoveryButtons();
        return;
    }
    const bool vertical = BoardOptionsMgr::IsTimerVisible();
    AdsSetup* ads = AdsSetup::Existing();
    const bool adOffered = ads != nullptr && ads->IsRewardedEnabled();
    const bool freeOffered =
        YozAssistMgr::IsSupported(YozAssistMgr::AssistType::RecoverStar, GetCurrentGameMode());
    // Buying a star is offered whenever one is missing; the ad and free buttons depend on the ad
    // settings and the game mode.
    SetButtonGroupState(statusbarBuyStar.Get(), statusbarBuyStarHorizontal.Get(), true, vertical);
    SetButtonGroupState(statusbarWatchAd.Get(), statusbarWatchAdHorizontal.Get(), adOffered, vertical);
    SetButtonGroupState(statusbarFreeStar.Get(), statusbarFreeStarHorizontal.Get(), freeOffered, vertical);
}

void Lives::HideAllStatusbarRecoveryButtons() {
    for (engine::Object* button : {statusbarBuyStar.Get(), statusbarWatchAd.Get(), statusbarFreeStar.Get(),
                                   statusbarBuyStarHorizontal.Get(), statusbarWatchAdHorizontal.Get(),
                                   statusbarFreeStarHorizontal.Get()})
        SetActiveSafe(button, false);
}

void Lives::SetButtonGroupState(engine::Object* vertical, engine::Object* horizontal, bool shouldShow,
                                bool useVerticalButtons) {
    // At most one of the pair is visible: the vertical button when useVerticalButtons is set,
    // otherwise the horizontal one, and neither when shouldShow is false.
    SetActiveSafe(vertical, shouldShow && useVerticalButtons);
    SetActiveSafe(horizontal, shouldShow && !useVerticalButtons);
}

void Lives::SetActiveSafe(engine::Object* object, bool visible) {
    // Accepts null, so unset scene handles need no check by the caller, and skips SetActive when
    // the state already matches.
    if (object != nullptr && object->ActiveSelf() != visible)
        object->SetActive(visible);
}

void Lives::ResetForTest() {
    pendingRestore.reset();
}

namespace {
// The constant exists for its initialiser, which registers the reset function during static
// initialisation.
const bool kRunStateRegistered = RunState::Register(&Lives::ResetForTest);
}  // namespace
