// The achievements dialog: the count, the scrolling list the rows and headers go into, and a close control.
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "platform/Localization.h"
#include "progress/AchievementDetailPanel.h"
#include "progress/AchievementsPanel.h"
#include "scenes/common/AchievementLayout.h"
#include "scenes/common/Theme.h"
#include "scenes/main_menu/AchievementTemplates.h"

namespace scenes {

namespace L = achievement_layout;

// Builds the dialog's frame and an empty scrolling list, and gives AchievementsPanel what it needs
// to fill it: the two row templates, the content object and the detail dialog. In the list, the
// viewport's mask clips, the layout group stacks, the size fitter sets the height and the scroll
// rect moves the content. No row is created here.
AchievementsPanel* BuildAchievementsPanel(AchievementDetailPanel* detailPanel, engine::Object* parent) {
    engine::UiNode canvas = engine::UiNode::Canvas(parent, "AchievementsCanvas", L::kSortDialogs);
    engine::UiNode dialog = canvas.Child("AchievementsPanel");
    dialog.Stretch().Image(L::kDimmer).Active(false);
    // Added while hidden, so the list is first built when the menu opens the dialog.
    auto* panel = dialog.Add<AchievementsPanel>();
    panel->achievementListItemPrefab = AchievementListItemTemplate();
    panel->achievementListItemTitlePrefab = AchievementListItemTitleTemplate();
    // The panel gets the detail dialog's object, not its component; for a null detailPanel the
    // field keeps its default.
    if (detailPanel != nullptr)
        panel->achievementDetailPanel = detailPanel->GetObject();
    dialog.Child("Card", [&](engine::UiNode& card) {
        card.Size(L::kDialogWidth, L::kDialogHeight).Image(theme::kPanelSprite, L::kPanel).Sliced();
        card.Child("Title")
            .Top(40, 100)
            .Text(platform::Localization::Translate("Dialog/Achievements/title", "Achievements"),
                  L::kFontTitle, L::kInk)
            .NoRaycast();
        panel->achievementCountText = card.Child("Count")
                                          .Top(140, 70)
                                          .Text("", L::kFontBody, L::kInkSoft)
                                          .NoRaycast()
                                          .Get<engine::Text>();
        card.Child("Viewport", [&](engine::UiNode& viewport) {
            // Below the title and count, inset by the margin elsewhere.
            constexpr float kTop = 230.0f;
            // Anchored to all four corners, the size is what is added to the card's. With a margin
            // of 40 the height is 270 less than the card's and the centre moves by (40 - 230) / 2
            // = -95, which leaves 230 free above and 40 below. The image gives the mask its shape
            // and is itself not drawn.
            viewport.Anchors({0, 0}, {1, 1})
                .Size(-2 * L::kMargin, -(kTop + L::kMargin))
                .At(0, (L::kMargin - kTop) / 2)
                .Image(L::kPanel)
                .Add<engine::Mask>()
                ->SetShowMaskGraphic(false);
            engine::UiNode content = viewport.Child("Content");
            // As wide as the viewport and pinned to its top. The height of 0 is a start value for
            // the fitter below; the top pivot makes the list grow downwards.
            content.Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(0, 0);
            auto* layout = content.Add<engine::VerticalLayoutGroup>();
            layout->SetSpacing(16);
            layout->SetChildAlignment(engine::TextAnchor::UpperCenter);
            // Spare room is not shared out among the children, so a short list stays packed at the
            // top.
            layout->SetChildForceExpand(false, false);
            // Takes the height from the layout group's preferred size, so the scroll range follows
            // the rows that are added.
            content.Add<engine::ContentSizeFitter>()->SetVerticalFit(
                engine::ContentSizeFitter::FitMode::PreferredSize);
            auto* scroll = viewport.Add<engine::ScrollRect>();
            scroll->SetContent(content.Rect());
            scroll->SetViewport(viewport.Rect());
            // The content is exactly as wide as the viewport, so there is nothing to reach
            // sideways.
            scroll->SetHorizontal(false);
            panel->contentList = content.Get();
        });
        card.Child("Close")
            .Anchor({1, 1})
            .At(-L::kCloseSize / 2 - 10, -L::kCloseSize / 2 - 10)
            .Size(L::kCloseSize, L::kCloseSize)
            .Image(theme::kCloseSprite, L::kInkSoft)
            .Button([handle = engine::Handle<engine::Object>(dialog.Get())] {
                // The button may outlive the dialog object; the handle then yields null and the
                // press is ignored.
                if (engine::Object* d = handle.Get())
                    d->SetActive(false);
            })
            .BackKey();
    });
    return panel;
}

}  // namespace scenes
