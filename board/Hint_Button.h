// The keypad's hint key, the gem-refill dialog it opens when the player has neither gems nor a free hint,
// and the buy-a-star button of the lives. UI state only; gems and assists are kept by their owners.
#pragma once

#include <climits>
#include <optional>
#include <string>

#include "board/Theme.h"
#include "board/YozAssistMgr.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/Text.h"

// The gem-refill dialog, shown over the paused board. Whatever closes it, the board plays on: a dialog
// closed without its resume control must not leave the board paused with the clock stopped.
class RefillGemsPanel : public engine::Component {
  public:
    bool ResumeGameplayOnClose = false;

  protected:
    void OnEnable() override { ResumeGameplayOnClose = false; }
    void OnDisable() override;
};

class Hint_Button : public engine::Component, public engine::PointerClickHandler {
  public:
    int HINT_PRICE = 1;
    engine::Handle<engine::Object> refillGemsPanel;  // Set in the scene.
    engine::Handle<engine::Image> backgroundImage, mainIconGraphic, freeProgressIconImage,
        currencyIconGraphic;
    engine::Handle<engine::Object> currencyIcon;
    engine::Handle<engine::Text> hintLabelText, stateText;

    void OnPointerClick(const engine::PointerEventData& data) override;
    void Press();
    bool TryUseFreeHint();
    void LoadTheme(const Theme& theme);
    void RefreshVisualState(bool forceRefresh);
    static std::string FormatCompactCountdown(int seconds);
    static float GetFreeProgressFillAmount(bool freeAvailable, int remaining, GameModeMgr::Mode mode);

  protected:
    void OnEnable() override;
    void Update() override { RefreshVisualState(false); }
    void OnDisable() override;

  private:
    const Theme* ActiveTheme() const;
    std::optional<Theme> activeTheme;
    int lastMode = -1;
    bool lastFreeAvailable = false;
    int lastRemainingSeconds = INT_MIN;
};

class BuyStar_Button : public engine::Component, public engine::PointerClickHandler {
  public:
    static constexpr int BUY_STAR_PRICE = 1;
    engine::Handle<engine::Object> basePanel;  // Optional: closed after a star was bought.

    void OnPointerClick(const engine::PointerEventData& /*data*/) override { OnClick(); }
    void OnClick();
};
