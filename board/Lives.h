// The board's lives: three stars, one lost per wrong digit; none left ends the game (the classic mode goes
// on without lives). While a star is missing the star-back panel and the status bar's recovery buttons
// offer one back. The count is game state saved with the board; the stars and panels are UI state.
#pragma once

#include <optional>

#include "ads/AdsSetup.h"
#include "core/GameModeMgr.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

class Lives : public engine::Component {
  public:
    static constexpr int TOTAL_LIVES = 3;
    // Per mode (the key followed by the mode's number): the lives left when the game on the board declined
    // the star-back offer; kept so that the offer stays closed when that game is resumed.
    static constexpr const char* SP_STAR_BACK_DECLINED = "splv_sbd01_";

    // The board scene's lives while that scene is loaded; nullptr otherwise.
    static Lives* Instance() { return instance.Get(); }
    // The lives left on the current board; throws std::logic_error when no board is loaded.
    static int GetCurrentLives();
    // The board restore hands over the resumed game's lives, whether or not the lives have started yet.
    static void RestoreFromBoard(int savedLives);

    // Set in the scene; any may be unset.
    engine::Handle<engine::Image> star1, star2, star3;
    engine::Sprite starEnabled, starDisabled;
    engine::Handle<engine::Object> gameover_panel;
    engine::Handle<engine::Object> getStarBackPanel;
    engine::Handle<engine::Object> statusbarBuyStar, statusbarWatchAd, statusbarFreeStar;
    engine::Handle<engine::Object> statusbarBuyStarHorizontal, statusbarWatchAdHorizontal,
        statusbarFreeStarHorizontal;

    int lives = TOTAL_LIVES;  // Lives left.

    int GetLives() const { return lives; }
    void Wrong_Number();
    void RecoverLive();
    void Reset_Lives();
    RewardedIntentStats::RewardedPlacement GetRewardedPlacement() const;
    void RewardedStatusChange(AdsSetup::AD_STATUS status);

    void CheckGameOver();
    void CheckGetStarBack() { showGetBackStarPanel = true; }
    void UpdateLives();
    void RefreshStatusbarRecoveryButtons();
    void HideAllStatusbarRecoveryButtons();
    static GameModeMgr::Mode GetCurrentGameMode();
    // The player declined the offer: for the current game it is not shown again until a further star is
    // lost (a new game, a restart or a star won back start afresh).
    static void DeclineStarBack();
    bool IsStarBackDeclined() const;

    static void ResetForTest();  // A fresh launch in the same process: what the run kept is forgotten.

  protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    static void SetStarBackDeclined(int livesLeft);  // -1: not declined.
    void ApplyRestoredLives(int savedLives);
    static void SetButtonGroupState(engine::Object* vertical, engine::Object* horizontal, bool shouldShow,
                                    bool useVerticalButtons);
    static void SetActiveSafe(engine::Object* object, bool visible);

    static inline engine::Handle<Lives> instance;     // Empty once the board is gone.
    static inline std::optional<int> pendingRestore;  // Lives handed over before this component existed.
    bool adStarEnabled = false;
    bool showGetBackStarPanel = false;
    bool updateLivesRequested = false;
    bool lastTimerVisible = true;
    bool started = false;
};
