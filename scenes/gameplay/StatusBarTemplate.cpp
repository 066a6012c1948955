// The board's status bar and the lives' panels: star back, game over and gem refill.
#include <string>

#include "board/Hint_Button.h"
#include "board/Lives.h"
#include "board/Timer.h"
#include "engine/ui/Resources.h"
#include "engine/ui/UiBuilder.h"
#include "scenes/common/Theme.h"
#include "scenes/gameplay/GameplayLayout.h"
#include "scenes/gameplay/GameplayTemplates.h"

namespace gameplay_templates {

namespace {

namespace layout = gameplay_layout;
using engine::UiNode;

// A dimmed pop-up with a title, hidden until the lives or the hint key show it.
UiNode Panel(engine::Object* canvas, const char* name, const char* title) {
    UiNode panel(canvas, name);
    panel.Stretch().Image(theme::kDimmer).Active(false);
    UiNode box = panel.Child("Box");
    box.Size(layout::kPanelWidth, layout::kPanelHeight).Image(theme::kPanel);
    box.Child("Title").Top(40.0f, 120.0f).Text(title, theme::kFontHeading, theme::kInk).NoRaycast();
    return box;
}

UiNode PanelButton(UiNode& box, const char* name, const char* label, int row) {
    UiNode button = box.Child(name);
    button.Anchor({0.5f, 1.0f})
        .At(0.0f, -220.0f - static_cast<float>(row) * (layout::kPanelButtonHeight + 30.0f))
        .Size(layout::kPanelButtonWidth, layout::kPanelButtonHeight)
        .Image(theme::kAccent)
        .Button();
    button.Child("Label").Stretch().Text(label, theme::kFontButton, theme::kAccentText).NoRaycast();
    return button;
}

engine::Object* RecoveryButton(UiNode& bar, const char* name, float x) {
    UiNode button = bar.Child(name);
    button.Anchor({1.0f, 0.5f})
        .At(x, 0.0f)
        .Size(layout::kRecoveryButtonSide, layout::kRecoveryButtonSide)
        .Image(layout::kStarOn)
        .Button();
    button.Child("Label").Stretch().Text("+", theme::kFontSmall, theme::kInk).NoRaycast();
    button.Add<BuyStar_Button>();
    button.Active(false);
    return button.Get();
}

void CloseButton(UiNode& box, const char* label, int row) {
    engine::Handle<engine::Object> panel(box.Get()->Parent());
    UiNode button = box.Child("Close");
    button.Anchor({0.5f, 1.0f})
        .At(0.0f, -220.0f - static_cast<float>(row) * (layout::kPanelButtonHeight + 30.0f))
        .Size(layout::kPanelButtonWidth, layout::kPanelButtonHeight)
        .Image(theme::kInkSoft)
        .Button([panel] {
            if (engine::Object* p = panel.Get())
                p->SetActive(false);
        });
    button.Child("Label").Stretch().Text(label, theme::kFontButton, theme::kAccentText).NoRaycast();
}

}  // namespace

engine::Object* BuildStatusBar(engine::Object* safeArea, engine::Object* canvas, engine::Object* livesObject,
                               engine::Object* timerObject) {
    auto* lives = livesObject->GetComponent<Lives>();
    UiNode bar(safeArea, "StatusBar");
    bar.Top(layout::kStatusBarTop, layout::kStatusBarHeight);
    engine::Handle<engine::Image>* stars[] = {&lives->star1, &lives->star2, &lives->star3};
    for (int i = 0; i < 3; ++i) {
        UiNode star = bar.Child("Star" + std::to_string(i + 1));
        star.Anchor({0.0f, 0.5f})
            .At(layout::kScreenMargin + layout::kStarSide / 2.0f + static_cast<float>(i) * layout::kStarStep,
                0.0f)
            .Size(layout::kStarSide, layout::kStarSide)
            .Image(layout::kStarOn)
            .NoRaycast();
        *stars[i] = star.Get<engine::Image>();
    }
    lives->starEnabled = engine::Resources::LoadSprite("Sprites/General/star");
    lives->starDisabled = engine::Resources::LoadSprite("Sprites/General/star_off");

    UiNode clock = bar.Child("Clock");
    clock.Anchor({0.5f, 0.5f})
        .Size(300.0f, layout::kStatusBarHeight)
        .Text("00:00", layout::kClockFontSize, layout::kTopBarText)
        .NoRaycast();
    timerObject->GetComponent<Timer>()->text_clock = clock.Get<engine::Text>();

    UiNode starBack = Panel(canvas, "StarBackPanel", "Get a star back");
    PanelButton(starBack, "BuyStar", "1 gem: +1 star", 0).Add<BuyStar_Button>()->basePanel =
        starBack.Get()->Parent();
    CloseButton(starBack, "No thanks", 1);

    UiNode gameOver = Panel(canvas, "GameOverPanel", "Game over");
    PanelButton(gameOver, "BuyStar", "1 gem: continue", 0).Add<BuyStar_Button>()->basePanel =
        gameOver.Get()->Parent();

    UiNode refill = Panel(canvas, "RefillGemsPanel", "Out of gems");
    refill.Get()->Parent()->AddComponent<RefillGemsPanel>();
    CloseButton(refill, "Close", 0);

    lives->getStarBackPanel = starBack.Get()->Parent();
    lives->gameover_panel = gameOver.Get()->Parent();
    lives->statusbarBuyStar = RecoveryButton(bar, "BuyStar", -60.0f);
    lives->statusbarBuyStarHorizontal = RecoveryButton(bar, "BuyStarHorizontal", -150.0f);
    return refill.Get()->Parent();
}

}  // namespace gameplay_templates
