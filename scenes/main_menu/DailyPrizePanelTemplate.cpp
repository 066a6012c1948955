// The daily prize dialog: a dimmer over the menu, the wheel with its pointer and gem, the seven-day card,
// the gem balance the won gems fly to, the next-day countdown and the spin and close buttons.
#include <string>

#include "challenges/NextDayCountdown.h"
#include "core/SFX_Manager.h"
#include "engine/Handle.h"
#include "engine/Template.h"
#include "platform/Localization.h"
#include "progress/DailyPrizePanel.h"
#include "scenes/main_menu/DailyPrizeTemplates.h"
#include "shell/ImageSpin.h"

namespace scenes {
namespace {

namespace L = daily_prize_layout;

// The pictures come from the art catalogue (data/art).
constexpr const char* kWheelSprite = "Sprites/daily_prize/wheel";  // Five slices: 1, 2, 3, 1, 2 gems.
constexpr const char* kPointerSprite = "Sprites/daily_prize/pointer";
constexpr const char* kStarSprite = "Sprites/General/star";
constexpr const char* kGemSprite = "Sprites/General/gem";
constexpr const char* kCloseSprite = "Sprites/General/close";

}  // namespace

// Puts the DailyPrizePanel component on the full-screen dimmer and fills its fields while building
// the children: what it animates, recolours, writes to or enables. The spin and close buttons
// reach the component through a handle. The root is hidden at the end, and the component is
// returned for the menu button to open.
DailyPrizePanel* BuildDailyPrizePanel(engine::UiNode& parent) {
    const engine::BuildScope scope;  // Every field is set before anything wakes.
    engine::UiNode root = parent.Child("DailyPrizePanel");
    root.Stretch().Image(L::kDimmer);
    auto* panel = root.Add<DailyPrizePanel>();
    const engine::Handle<DailyPrizePanel> handle(panel);

    root.Child("Dialog", [&](engine::UiNode& dialog) {
        dialog.Size(L::kDialogWidth, L::kDialogHeight).Image(theme::kPanelSprite, L::kDialog).Sliced();
        dialog.Child("Title")
            .Top(40, 120)
            .Text(platform::Localization::Translate("Dialog/DailyPrize/title", "Daily prize"), L::kFontTitle,
                  L::kInk)
            .NoRaycast();
        dialog.Child("Close", [&](engine::UiNode& close) {
            // Dark on the light dialog, so that the way out is seen at once.
            close.Anchor({1, 1}).At(-80, -80).Size(L::kCloseSize, L::kCloseSize).Image(kCloseSprite, L::kInk);
            // The click sounds even if the panel is gone. The component sits on the root, so
            // GetObject() hides the dimmer and the dialog together.
            close
                .Button([handle] {
                    SFX_Manager::PlayClick();
                    if (DailyPrizePanel* p = handle.Get())
                        p->GetObject()->SetActive(false);
                })
                .BackKey();
            panel->closeButton = close.Get<engine::Button>();
        });
        // Where the won gems fly to; the start of that flight is the Gem image inside the wheel.
        dialog.Child("GemBalance", [&](engine::UiNode& balance) {
            balance.Anchor({0, 1}).At(100, -100).Size(L::kGemSize, L::kGemSize).Image(kGemSprite).NoRaycast();
            panel->gemAnimationDestination = balance.Get<engine::Image>();
        });
        dialog.Child("Wheel", [&](engine::UiNode& wheel) {
            // Hung from the dialog's top, the 700-high wheel covers 230 to 930 below it, which
            // leaves 1500 - 930 = 570 free underneath for the result, the card and the button.
            wheel.Anchor({0.5f, 1}).At(0, -580).Size(L::kWheelSize, L::kWheelSize);
            auto* spin = wheel.Add<ImageSpin>();
            panel->imageSpin = spin;
            // ImageSpin is given only this child's rect. Pointer and Gem are its siblings, so
            // turning the picture leaves them still; putting them under WheelImage would make them
            // turn too.
            wheel.Child("WheelImage", [&](engine::UiNode& image) {
                image.Stretch().Image(kWheelSprite).NoRaycast();
                spin->image = image.Rect();
            });
            // Centred 20 above the wheel's top edge, the 90-high pointer reaches 65 outside the
            // rim and 25 over it.
            wheel.Child("Pointer")
                .Anchor({0.5f, 1})
                .At(0, 20)
                .Size(L::kPointerSize, L::kPointerSize)
                .Image(kPointerSprite)
                .NoRaycast();
            wheel.Child("Gem", [&](engine::UiNode& gem) {
                gem.Size(L::kGemSize, L::kGemSize).Image(kGemSprite).NoRaycast();
                panel->gemAnimationOrigin = gem.Get<engine::Image>();
            });
        });
        dialog.Child("Card", [&](engine::UiNode& card) {
            // Seven stars and the six gaps between them: 7 * 100 + 6 * 20 = 820, which leaves 70
            // on each side of the 960-wide dialog.
            const float width = 7 * L::kStarSize + 6 * L::kStarGap;
            card.Anchor({0.5f, 0}).At(0, 420).Size(width, L::kStarSize);
            // Days count from 1, while positions count from 0. Each step is 120, so day 1 starts
            // at 0 and day 7 at 720, ending exactly at the card's width of 820.
            for (int day = 1; day <= 7; ++day) {
                card.Child("Star" + std::to_string(day), [&](engine::UiNode& star) {
                    star.Anchor({0, 0.5f})
                        .Pivot({0, 0.5f})
                        .At(static_cast<float>(day - 1) * (L::kStarSize + L::kStarGap), 0)
                        .Size(L::kStarSize, L::kStarSize)
                        .Image(kStarSprite, DailyPrizePanel::StarColorUnavailable)
                        .NoRaycast();
                    // Stars are appended in day order, so day n is found at index n - 1. Changing
                    // the loop's order would light the wrong star.
                    panel->dailyStar.emplace_back(star.Get<engine::Image>());
                });
            }
        });
        // The line fills 480 to 570 above the dialog's bottom: its top meets the wheel's lower
        // edge, and it stays 10 above the card, which ends at 420 + 50 = 470.
        dialog.Child("Result", [&](engine::UiNode& result) {
            // Between the wheel and the card: what the spin won.
            result.Bottom(L::kResultBottom, L::kResultHeight)
                .Text("", L::kFontResult, L::kResultInk)
                .NoRaycast()
                .Active(false);
            panel->resultText = result.Get<engine::Text>();
        });
        dialog.Child("Countdown", [&](engine::UiNode& countdown) {
            countdown.Bottom(300, 80).Text("", L::kFontSmall, L::kInk).NoRaycast().Active(false);
            // Two owners share this node: NextDayCountdown writes its text, while the panel keeps
            // the object itself so that it can show or hide the whole line.
            countdown.Add<NextDayCountdown>()->countdownText = countdown.Get<engine::Text>();
            panel->countdown = countdown.Get();
        });
        dialog.Child("SpinButton", [&](engine::UiNode& button) {
            button.Anchor({0.5f, 0})
                .At(0, 160)
                .Size(L::kButtonWidth, L::kButtonHeight)
                .Image(theme::kButtonSprite, L::kButton)
                .Sliced();
            button.Button([handle] {
                if (DailyPrizePanel* p = handle.Get())
                    p->ButtonSpin_OnClick();
            });
            // The panel gets the button and, below, its label separately, so it can change the
            // caption as well as the button's state.
            panel->spinButton = button.Get<engine::Button>();
            button.Child("Label", [&](engine::UiNode& label) {
                label.Stretch()
                    .Text(platform::Localization::Translate("Dialog/DailyPrize/btnSpin", "Spin!"),
                          L::kFontButton, L::kButtonText)
                    .NoRaycast();
                panel->spinButtonText = label.Get<engine::Text>();
            });
        });
    });
    // Hidden only after the children are built and connected, so opening the dialog needs no more
    // than activating the root.
    root.Active(false);
    return panel;
}

}  // namespace scenes
