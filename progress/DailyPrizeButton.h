// The main menu's daily prize button: shows whether today's prize waits (background, day icon and the
// next-day countdown) and opens the prize dialog. Holds UI state only.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

class DailyPrizePanel;

class DailyPrizeButton : public engine::Component {
  public:
    static constexpr const char* BackgroundAvailablePath = "Sprites/buttons/backgrounds/menu_square_teal";
    static constexpr const char* BackgroundCooldownPath =
        "Sprites/buttons/backgrounds/menu_square_teal_cooldown";
    static constexpr const char* IconBasePath = "Sprites/buttons/daily_prize_";

    // The icon's sprite path: the card day d and "_off" once today is claimed, else "_on".
    static std::string IconPath(int day, bool claimedToday);

    void RefreshState();
    void BtnDailyPrize_OnClick();  // Bound to the button.

    // Set in the scene.
    engine::Handle<engine::Object> nextDayCountdown;  // Shown while today's prize is taken.
    engine::Handle<engine::Button> button;
    engine::Handle<engine::Image> iconImage;
    engine::Handle<engine::Image> backgroundImage;    // The one on the button's own object when not set.
    engine::Handle<DailyPrizePanel> dailyPrizePanel;  // The dialog to open.

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
};
