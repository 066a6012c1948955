// The daily prize button of the main menu.
#include "progress/DailyPrizeButton.h"

#include "core/SFX_Manager.h"
#include "engine/ui/Resources.h"
#include "progress/DailyPrizeMgr.h"
#include "progress/DailyPrizePanel.h"

// Paints the menu button from the daily prize's claim state and opens the prize dialog on a click.
// One refresh sets the background, the countdown and the day icon, both at the start and whenever
// a claim raises the prize event. The subscription lasts only while the component is enabled.
std::string DailyPrizeButton::IconPath(int day, bool claimedToday) {
    return std::string(IconBasePath) + std::to_string(day) + (claimedToday ? "_off" : "_on");
}

void DailyPrizeButton::Start() {
    // The fallback must come before the refresh, which skips an image that is not set.
    if (!backgroundImage)
        backgroundImage = GetComponent<engine::Image>();
    RefreshState();
}

void DailyPrizeButton::OnEnable() {
    // Removing first keeps a repeated enable from subscribing twice.
    DailyPrizeMgr::PrizeCollectedEvent.RemoveOwner(this);
    DailyPrizeMgr::PrizeCollectedEvent.Add([this] { RefreshState(); }, this);
}

void DailyPrizeButton::OnDisable() {
    DailyPrizeMgr::PrizeCollectedEvent.RemoveOwner(this);
}

void DailyPrizeButton::RefreshState() {
    const bool claimedToday = DailyPrizeMgr::HasClaimedToday();
    const engine::Sprite background =
        engine::Resources::LoadSprite(claimedToday ? BackgroundCooldownPath : BackgroundAvailablePath);
    // When the sprite cannot be loaded the old pictures stay.
    if (background) {
        if (engine::Image* image = backgroundImage.Get())
            image->SetSprite(background);
        if (engine::Button* b = button.Get()) {
            engine::SpriteState sprites = b->Sprites();  // The pressed and disabled sprites stay.
            sprites.highlightedSprite = background;
            sprites.selectedSprite = background;
            b->SetSprites(sprites);
        }
    }
    if (engine::Object* countdown = nextDayCountdown.Get())
        countdown->SetActive(claimedToday);
    // With three claims on the card this loads day 3 "_off" after today's claim, or day 4 "_on"
    // before it.
    const engine::Sprite icon = engine::Resources::LoadSprite(
        IconPath(DailyPrizeMgr::GetPrizeIndexForDisplay(claimedToday), claimedToday));
    if (icon) {
        if (engine::Image* image = iconImage.Get())
            image->SetSprite(icon);
    }
}

void DailyPrizeButton::BtnDailyPrize_OnClick() {
    SFX_Manager::PlayClick();
    if (DailyPrizePanel* panel = dailyPrizePanel.Get())
        panel->GetObject()->SetActive(true);
}
