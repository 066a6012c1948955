// The event leaderboard view: every row the server sent (and the player's own at the end when missing) in a
// scrolling list, the number of participants and the way back to the board; starts hidden.
#include "challenges/EventScene.h"
#include "engine/Handle.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "platform/Localization.h"
#include "scenes/event/EventTemplates.h"

namespace scenes {

namespace L = event_layout;

// Builds the frame of the leaderboard and leaves it empty: the scene gets the list's content
// object and a row template from which to fill it. The scrolling works through three nested parts:
// the viewport clips and takes the drag, the content inside it stacks the rows, and a size fitter
// makes the content as tall as its rows. The view covers everything below the top bar, and its
// button takes the player back to the board.
void BuildEventLeaderboard(engine::UiNode& canvas, EventScene& scene) {
    const engine::Handle<EventScene> handle(&scene);
    canvas.Child("Leaderboard", [&](engine::UiNode& view) {
        view.Stretch().Size(0, -L::kTopBarHeight).At(0, -L::kTopBarHeight / 2);
        scene.themedBackgrounds.push_back(view.Image(theme::kBackground).Get<engine::Image>());
        scene.leaderboardContainer = view.Get();
        engine::UiNode total = view.Child("TotalPlayers");
        total.Top(30, 70);
        scene.totalPlayersLeaderboardText =
            total.Text("", L::kFontBody, theme::kInkSoft).NoRaycast().Get<engine::Text>();
        scene.themedTexts.push_back(scene.totalPlayersLeaderboardText);
        constexpr float kTop = 130.0f;
        // The button spans 40 to 200 above the view's lower edge, so 240 leaves 40 units between
        // it and the list.
        const float kBottom = theme::kButtonHeight + 80.0f;
        engine::UiNode viewport = view.Child("Viewport");
        // The unequal strips need a shift of half their difference: (240 - 130) / 2 = 55 upwards.
        // In a view 1660 tall the list is 1290 high, 130 from the top and 240 from the bottom.
        viewport.Stretch().Size(0, -(kTop + kBottom)).At(0, (kBottom - kTop) / 2);
        // The mask clips to the shape of a graphic, so the image is needed although it isn't
        // shown.
        viewport.Image(theme::kBackground).Add<engine::Mask>()->SetShowMaskGraphic(false);
        engine::UiNode content = viewport.Child("Content");
        // Anchored and pivoted at the top, so the list grows downwards as rows are added; the zero
        // height is replaced by the fitter.
        content.Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(0, 0);
        auto* layout = content.Add<engine::VerticalLayoutGroup>();
        layout->SetSpacing(12);
        layout->SetChildAlignment(engine::TextAnchor::UpperCenter);
        // Without forced expansion the rows keep their own size instead of spreading over spare
        // space.
        layout->SetChildForceExpand(false, false);
        content.Add<engine::ContentSizeFitter>()->SetVerticalFit(
            engine::ContentSizeFitter::FitMode::PreferredSize);
        auto* scroll = viewport.Add<engine::ScrollRect>();
        scroll->SetContent(content.Rect());
        scroll->SetViewport(viewport.Rect());
        scroll->SetHorizontal(false);
        scene.leaderboard = content.Get();
        scene.rowTemplate = RowLeaderboardTemplate();
        engine::UiNode back = view.Child("ZoomOut");
        back.Anchor({0.5f, 0})
            .At(0, 40 + theme::kButtonHeight / 2)
            .Size(L::kZoomWidth, theme::kButtonHeight)
            .Image(theme::kButtonSprite, theme::kAccent)
            .Sliced()
            .Button([handle] {
                if (EventScene* s = handle.Get())
                    s->ButtonZoom(true);
            })
            .BackKey();
        back.Child("Label")
            .Stretch()
            .Text(platform::Localization::Translate("Events/levels", "Levels"), L::kFontButton,
                  theme::kAccentText)
            .NoRaycast();
        view.Active(false);
    });
}

}  // namespace scenes
