// The achievement detail dialog: title, rarity, the three icons with the progress bar and its counted
// percentage, description, status line and a close control.
#include "engine/ui/UiBuilder.h"
#include "progress/AchievementDetailPanel.h"
#include "scenes/common/AchievementLayout.h"
#include "scenes/common/CommonTemplates.h"
#include "scenes/common/Theme.h"
#include "scenes/main_menu/AchievementTemplates.h"
#include "widgets/NumberCounter.h"
#include "widgets/ProgressBar.h"

namespace scenes {

namespace L = achievement_layout;

// Builds the detail dialog on its own canvas and hands each part that gets its content later to
// the AchievementDetailPanel component. The texts start empty and the three icons carry only a
// tint, so the component's fields are the way to the parts. The dialog object, not the canvas, is
// what gets hidden at the end of building and again by the close button.
AchievementDetailPanel* BuildAchievementDetailPanel(engine::Object* parent) {
    // One above L::kSortDialogs, the order the achievements dialog's canvas uses; with equal
    // orders nothing here would put the details over the list.
    engine::UiNode canvas = engine::UiNode::Canvas(parent, "AchievementDetailCanvas", L::kSortDialogs + 1);
    engine::UiNode dialog = canvas.Child("AchievementDetailPanel");
    dialog.Stretch().Image(L::kDimmer);
    // The component sits on the dimmer, the parent of the card, so one SetActive covers backdrop,
    // card and component together.
    auto* detail = dialog.Add<AchievementDetailPanel>();
    dialog.Child("Card", [&](engine::UiNode& card) {
        card.Size(L::kDialogWidth, L::kDetailHeight).Image(theme::kPanelSprite, L::kPanel).Sliced();
        detail->TitleText =
            card.Child("Title").Top(50, 100).Text("", L::kFontTitle, L::kInk).NoRaycast().Get<engine::Text>();
        detail->RarityText =
            card.Child("Rarity").Top(160, 60).Text("", L::kFontBody).NoRaycast().Get<engine::Text>();
        // The icons share one anchor, offset and size and so lie exactly on top of each other;
        // just the name and tint differ. They are meant as alternatives, one per state.
        auto icon = [&](const char* name, engine::Color color) {
            return card.Child(name)
                .Anchor({0.5f, 1})
                .At(0, -420)
                .Size(L::kBigIconSize, L::kBigIconSize)
                .Image(color)
                .PreserveAspect()
                .NoRaycast()
                .Get<engine::Image>();
        };
        detail->IconUnfinished = icon("IconUnfinished", L::kLocked);
        detail->IconIncremental = icon("IconIncremental", L::kBarTrack);
        detail->IconFinished = icon("IconFinished", L::kPanel);
        // Wraps the incremental icon's own object, so that the bar and percentage become its
        // children and disappear with it when another icon is shown.
        engine::UiNode incremental(*detail->IconIncremental->GetObject());
        incremental.Child("Progress", [&](engine::UiNode& progress) {
            // Offsets count from the icon's bottom edge: the bar at 60 below it, the percentage at
            // 120.
            progress.Anchor({0.5f, 0})
                .At(0, -60)
                .Size(L::kBarWidth, L::kBarHeight)
                .Image(L::kBarTrack)
                .NoRaycast();
            detail->IconIncrementalPB = scenes::AddFilledProgressBar(progress, L::kBarFill);
        });
        incremental.Child("Percentage", [&](engine::UiNode& percentage) {
            percentage.Anchor({0.5f, 0})
                .At(0, -120)
                .Size(300, 60)
                .Text("", L::kFontBody, L::kInk)
                .NoRaycast();
            // The counter shares the object with the text above. The percent sign comes from the
            // format, so the value given to the counter is the number alone.
            auto* counter = percentage.Add<NumberCounter>();
            counter->NumberFormat = "{0:N0}%";
            detail->incrementalPercentageNC = counter;
        });
        detail->DescriptionText = card.Child("Description")
                                      .Bottom(300, 160)
                                      .Text("", L::kFontBody, L::kInkSoft)
                                      .NoRaycast()
                                      .Get<engine::Text>();
        detail->StatusText = card.Child("Status")
                                 .Bottom(160, 100)
                                 .Text("", L::kFontBody, L::kInk)
                                 .NoRaycast()
                                 .Get<engine::Text>();
        // The offset is half the button plus 10, which leaves a gap of 10 to the card's top and
        // right edges.
        card.Child("Close")
            .Anchor({1, 1})
            .At(-L::kCloseSize / 2 - 10, -L::kCloseSize / 2 - 10)
            .Size(L::kCloseSize, L::kCloseSize)
            .Image(theme::kCloseSprite, L::kInkSoft)
            .Button([handle = engine::Handle<engine::Object>(dialog.Get())] {
                // The press goes through a handle, so it does nothing once the dialog object is
                // gone.
                if (engine::Object* d = handle.Get())
                    d->SetActive(false);
            })
            .BackKey();
    });
    // The returned component sits on this inactive object, which has to be activated before
    // anything is seen.
    dialog.Active(false);
    return detail;
}

}  // namespace scenes
