// The board's status bar (stars, clock, gems and the six recovery buttons) and the lives' panels: star
// back, game over and gem refill.
#include <functional>
#include <string>
#include <utility>

#include "board/Hint_Button.h"
#include "board/Lives.h"
#include "board/StarBackPanel.h"
#include "board/Theme_Tint.h"
#include "board/Timer.h"
#include "board/WatchAd_Button.h"
#include "engine/ui/Resources.h"
#include "engine/ui/UiBuilder.h"
#include "platform/Localization.h"
#include "scenes/common/Theme.h"
#include "scenes/gameplay/GameplayLayout.h"
#include "scenes/gameplay/GameplayTemplates.h"
#include "shell/CoinViewer.h"
#include "widgets/NumberCounter.h"

namespace gameplay_templates {

namespace {

namespace layout = gameplay_layout;
using engine::UiNode;
using L = platform::Localization;

// The pop-ups' rows of buttons start below the title, one row kRowPitch below the other.
constexpr float kRowsTop = 200.0f;
constexpr float kRowPitch = layout::kPanelButtonHeight + 30.0f;

// A dimmed pop-up with a title, hidden until the lives or the hint key show it; its box is as tall as its
// rows of buttons need.
UiNode Panel(engine::Object* canvas, const char* name, const std::string& title, int rows) {
    UiNode panel(canvas, name);
    panel.Stretch().Image(theme::kDimmer).Active(false);
    UiNode box = panel.Child("Box");
    const float height = kRowsTop + static_cast<float>(rows) * kRowPitch - 30.0f + theme::kMargin;
    box.Size(layout::kPanelWidth, height).Image(theme::kPanelSprite, theme::kPanel).Sliced();
    box.Child("Title").Top(40.0f, 120.0f).Text(title, theme::kFontHeading, theme::kInk).NoRaycast();
    return box;
}

UiNode PanelButton(UiNode& box, const char* name, const std::string& label, int row) {
    UiNode button = box.Child(name);
    button.Anchor({0.5f, 1.0f})
        .At(0.0f, -(kRowsTop + layout::kPanelButtonHeight / 2 + static_cast<float>(row) * kRowPitch))
        .Size(layout::kPanelButtonWidth, layout::kPanelButtonHeight)
        .Image(theme::kButtonSprite, theme::kAccent)
        .Sliced()
        .Button();
    button.Child("Label").Stretch().Text(label, theme::kFontButton, theme::kAccentText).NoRaycast();
    return button;
}

enum class Recovery { Buy, Free, Ad };  // Their slots, left to right.

// One status-bar recovery button, hidden until the lives offer its way back. The set shown with the clock
// and the one shown without it are alike, so a button looks the same whichever way the bar is laid out.
engine::Object* RecoveryButton(UiNode& bar, Theme_Tint& tint, const std::string& name, Recovery kind) {
    const int slot = static_cast<int>(kind);
    const float width = layout::kRecoveryWidth;
    const float left = layout::kRecoveryLeft + static_cast<float>(slot) * (width + layout::kRecoveryGap);
    UiNode button = bar.Child(name);
    button.Anchor({0.0f, 0.5f})
        .At(left + width / 2.0f, 0.0f)
        .Size(width, layout::kRecoveryHeight)
        .Image(theme::kButtonSprite, layout::kKeyBackground)
        .Sliced()
        .Button();
    const char* iconPath = kind == Recovery::Buy  ? layout::kGemsIcon
                           : kind == Recovery::Ad ? layout::kWatchAdIcon
                                                  : layout::kStarIcon;
    const std::string label = kind == Recovery::Free ? L::Translate("Common/priceFree", "Free")
                                                     : L::Translate("Gameboard/Lives/plusOneStar", "+1 star");
    UiNode icon = button.Child("Icon");
    UiNode text = button.Child("Label");
    // The label's box is one line high, so best fit shrinks a long label rather than wrapping it.
    icon.Anchors({0.03f, 0.18f}, {0.25f, 0.82f});
    text.Anchors({0.25f, 0.2f}, {0.98f, 0.8f});
    icon.Size(0.0f, 0.0f).Image(iconPath).PreserveAspect().NoRaycast();
    text.Size(0.0f, 0.0f).Text(label, layout::kRecoveryFontSize, layout::kTopBarText).NoRaycast();
    // A longer word (a countdown, a translation) shrinks to fit rather than run over the button's edge.
    text.Get<engine::Text>()->SetResizeTextForBestFit(true);
    text.Get<engine::Text>()->SetBestFitRange(layout::kRecoveryMinFontSize, layout::kRecoveryFontSize);
    tint.keyBackgrounds.emplace_back(button.Get<engine::Image>());
    if (kind != Recovery::Free)  // The free star's label takes the theme's free accent from its button.
        tint.keyTexts.emplace_back(text.Get<engine::Text>());
    switch (kind) {
        case Recovery::Buy:
            button.Add<BuyStar_Button>();
            break;
        case Recovery::Free:
            button.Add<FreeStar_Button>()->stateText = text.Get<engine::Text>();
            break;
        case Recovery::Ad: {
            UiNode loading = button.Child("Loading");
            loading.Anchors({0.6f, 0.55f}, {0.98f, 0.98f})
                .Size(0.0f, 0.0f)
                .Image(layout::kLoadingIcon)
                .PreserveAspect()
                .NoRaycast()
                .Active(false);
            auto* ad = button.Add<WatchAd_Button>();
            ad->watchAdIcon = icon.Get<engine::Image>();
            ad->loadingIcon = loading.Get<engine::Image>();
            break;
        }
    }
    button.Active(false);
    return button.Get();
}

// Closes the pop-up, or does what onClose says instead.
void CloseButton(UiNode& box, const std::string& label, int row, std::function<void()> onClose = {}) {
    engine::Handle<engine::Object> panel(box.Get()->Parent());
    UiNode button = box.Child("Close");
    button.Anchor({0.5f, 1.0f})
        .At(0.0f, -(kRowsTop + layout::kPanelButtonHeight / 2 + static_cast<float>(row) * kRowPitch))
        .Size(layout::kPanelButtonWidth, layout::kPanelButtonHeight)
        .Image(theme::kButtonSprite, theme::kInkSoft)
        .Sliced()
        .Button(onClose ? std::move(onClose) : [panel] {
            if (engine::Object* p = panel.Get())
                p->SetActive(false);
        })
        .BackKey();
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
            .At(layout::kScreenMargin + layout::kLifeStarSide / 2.0f +
                    static_cast<float>(i) * layout::kLifeStarStep,
                0.0f)
            .Size(layout::kLifeStarSide, layout::kLifeStarSide)
            .Image("Sprites/General/star")
            .PreserveAspect()
            .NoRaycast();
        *stars[i] = star.Get<engine::Image>();
    }
    lives->starEnabled = engine::Resources::LoadSprite("Sprites/General/star");
    lives->starDisabled = engine::Resources::LoadSprite("Sprites/General/star_empty");

    UiNode clock = bar.Child("Clock");
    clock.Anchor({0.0f, 0.5f})
        .At(layout::kClockCentre, 0.0f)
        .Size(layout::kClockWidth, layout::kStatusBarHeight)
        .Text("00:00", layout::kClockFontSize, layout::kTopBarText)
        .NoRaycast();
    timerObject->GetComponent<Timer>()->text_clock = clock.Get<engine::Text>();

    UiNode starBack =
        Panel(canvas, "StarBackPanel", L::Translate("Gameboard/Lives/starBackTitle", "Get a star back"), 2);
    PanelButton(starBack, "BuyStar", L::Translate("Gameboard/Lives/buyStar", "1 gem: +1 star"), 0)
        .Add<BuyStar_Button>()
        ->basePanel = starBack.Get()->Parent();
    auto* offer = starBack.Get()->Parent()->AddComponent<StarBackPanel>();
    CloseButton(starBack, L::Translate("Gameboard/Lives/noThanks", "No thanks"), 1,
                [handle = engine::Handle<StarBackPanel>(offer)] {
                    if (StarBackPanel* panel = handle.Get())
                        panel->Decline();
                });

    UiNode gameOver =
        Panel(canvas, "GameOverPanel", L::Translate("Gameboard/Lives/gameOverTitle", "Game over"), 3);
    PanelButton(gameOver, "BuyStar", L::Translate("Gameboard/Lives/buyContinue", "1 gem: continue"), 0)
        .Add<BuyStar_Button>()
        ->basePanel = gameOver.Get()->Parent();
    PanelButton(gameOver, "FreeStar", L::Translate("Gameboard/Lives/freeStar", "Free star"), 1)
        .Add<FreeStar_Button>()
        ->panelsToHide = {gameOver.Get()->Parent()};
    PanelButton(gameOver, "WatchAd", L::Translate("Gameboard/Lives/watchAd", "Watch an ad"), 2)
        .Add<WatchAd_Button>()
        ->panelsToHide = {gameOver.Get()->Parent()};

    // The gem balance against the cap, at the bar's right end.
    bar.Child("GemsIcon")
        .Anchor({0.0f, 0.5f})
        .At(layout::kGemsLeft + layout::kGemsIconSide / 2.0f, 0.0f)
        .Size(layout::kGemsIconSide, layout::kGemsIconSide)
        .Image(layout::kGemsIcon)
        .PreserveAspect()
        .NoRaycast();
    const float gemsLeft = layout::kGemsLeft + layout::kGemsIconSide + 6.0f;
    const float gemsWidth = 1080.0f - layout::kScreenMargin - gemsLeft;
    UiNode gems = bar.Child("Gems");
    gems.Anchor({0.0f, 0.5f})
        .At(gemsLeft + gemsWidth / 2.0f, 0.0f)
        .Size(gemsWidth, layout::kStatusBarHeight)
        .Text("0", layout::kGemsFontSize, layout::kTopBarText, engine::TextAnchor::MiddleLeft)
        .NoRaycast();
    gems.Add<NumberCounter>();
    gems.Add<CoinViewer>();

    UiNode refill =
        Panel(canvas, "RefillGemsPanel", L::Translate("Gameboard/Lives/outOfGems", "Out of gems"), 1);
    refill.Get()->Parent()->AddComponent<RefillGemsPanel>();
    CloseButton(refill, L::Translate("Dialog/close", "Close"), 0);

    lives->getStarBackPanel = starBack.Get()->Parent();
    lives->gameover_panel = gameOver.Get()->Parent();
    // On the bar, which stays active, so that the hidden recovery buttons still follow a theme change, drawn
    // like the keys; their icons keep their own colours.
    auto* tint = bar.Add<Theme_Tint>();
    lives->statusbarBuyStar = RecoveryButton(bar, *tint, "BuyStar", Recovery::Buy);
    lives->statusbarFreeStar = RecoveryButton(bar, *tint, "FreeStar", Recovery::Free);
    lives->statusbarWatchAd = RecoveryButton(bar, *tint, "WatchAd", Recovery::Ad);
    lives->statusbarBuyStarHorizontal = RecoveryButton(bar, *tint, "BuyStarHorizontal", Recovery::Buy);
    lives->statusbarFreeStarHorizontal = RecoveryButton(bar, *tint, "FreeStarHorizontal", Recovery::Free);
    lives->statusbarWatchAdHorizontal = RecoveryButton(bar, *tint, "WatchAdHorizontal", Recovery::Ad);
    return refill.Get()->Parent();
}

}  // namespace gameplay_templates
