// The event medals panel: dimmer, panel, title, close control, the totals of gold, silver and bronze
// medals, the scrolling list of events, and the detail view over it.
#include <string>

#include "challenges/EventDetailPanel.h"
#include "challenges/EventPanel.h"
#include "core/SFX_Manager.h"
#include "engine/Handle.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "platform/Localization.h"
#include "scenes/main_menu/EventMedalsTemplates.h"
#include "widgets/NumberCounter.h"

namespace scenes {

namespace {

namespace L = event_medals_layout;

// The totals' pictures: the medals of no particular event.
NumberCounter* Total(engine::UiNode& totals, const std::string& name, const char* sprite, float x) {
    // Here x is where the number begins, not the middle of the pair. The icon's centre lies 60 to
    // the left and its half width is 45, so for gold at -260 it spans -365 to -275 and the digits
    // start 15 units later.
    totals.Child(name + "Icon")
        .Anchor({0.5f, 0.5f})
        .At(x - 60, 0)
        .Size(L::kTotalsHeight, L::kTotalsHeight)
        .Image(sprite)
        .PreserveAspect()
        .NoRaycast();
    engine::UiNode count = totals.Child(name + "Counter");
    // The left pivot fixes the number's start, so more digits grow to the right, away from the
    // icon.
    count.Anchor({0.5f, 0.5f}).Pivot({0, 0.5f}).At(x, 0).Size(180, L::kTotalsHeight);
    count.Text("0", L::kFontTitle, L::kInk, engine::TextAnchor::MiddleLeft).NoRaycast();
    auto* counter = count.Add<NumberCounter>();
    // The counter writes to the text on its own object, so the text has to be added before this
    // line.
    counter->text = count.Get<engine::Text>();
    return counter;
}

}  // namespace

// Builds the whole panel in one pass and returns its controller, with the row templates, the three
// counters, the list's content object and the detail view already assigned. The list stays empty
// here; its rows come from the two templates.
EventPanel* BuildEventPanel(engine::UiNode& parent) {
    // Declared first so that it is destroyed last, after the nested detail view is built and the
    // root is hidden.
    const engine::BuildScope scope;
    engine::UiNode root = parent.Child("EventHistoryPanel");
    // The dimmer covers the whole parent and, unlike the texts and icons, is not marked NoRaycast,
    // so presses beside the card don't reach the menu behind it.
    root.Stretch().Image(L::kDimmer);
    auto* panel = root.Add<EventPanel>();
    panel->eventListItemPrefab = EventListItemTemplate();
    panel->eventListItemTitlePrefab = EventListItemTitleTemplate();
    root.Child("Panel", [&](engine::UiNode& card) {
        card.Size(L::kPanelWidth, L::kPanelHeight).Image(theme::kPanelSprite, L::kPanel).Sliced();
        card.Child("Title")
            .Top(50, 100)
            .Text(platform::Localization::Translate("Dialog/EventMedals/title", "Event medals"),
                  L::kFontTitle, L::kInk)
            .NoRaycast();
        card.Child("Close")
            .Anchor({1, 1})
            .At(-L::kCloseSize / 2 - 20, -L::kCloseSize / 2 - 20)
            .Size(L::kCloseSize, L::kCloseSize)
            .Image(theme::kCloseSprite, L::kInk)
            .Button([handle = engine::Handle<engine::Object>(root.Get())] {
                SFX_Manager::PlayClick();
                // This switches off the root alone. A detail view left open keeps its own active
                // state, which is why the panel has to hide it when it opens again.
                if (engine::Object* o = handle.Get())
                    o->SetActive(false);
            })
            .BackKey();
        card.Child("Totals", [&](engine::UiNode& totals) {
            totals.Top(L::kTotalsTop, L::kTotalsHeight);
            panel->goldCounter = Total(totals, "Gold", "Sprites/medals/medal_00_gold", -260);
            panel->silverCounter = Total(totals, "Silver", "Sprites/medals/medal_00_silver", 0);
            panel->bronzeCounter = Total(totals, "Bronze", "Sprites/medals/medal_00_bronze", 260);
        });
        card.Child("Viewport", [&](engine::UiNode& viewport) {
            // The size and the shift together give a top inset of kListTop and a bottom inset of
            // one margin. With a margin of 40, for example, the height is 1700 - 340 = 1360 and
            // the centre moves down 130, so the top edge lies 300 below the card's top and the
            // bottom edge 40 above its bottom.
            viewport.Anchors({0, 0}, {1, 1})
                .Size(-2 * theme::kMargin, -(L::kListTop + theme::kMargin))
                .At(0, (theme::kMargin - L::kListTop) / 2)
                .Image(L::kPanel)
                .Add<engine::Mask>()
                ->SetShowMaskGraphic(false);
            engine::UiNode content = viewport.Child("Content");
            // The content hangs from the viewport's top edge with no height of its own and grows
            // downwards as rows are added.
            content.Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(0, 0);
            auto* layout = content.Add<engine::VerticalLayoutGroup>();
            layout->SetSpacing(16);
            layout->SetChildAlignment(engine::TextAnchor::UpperCenter);
            layout->SetChildForceExpand(false, false);
            // The fitter takes the height from the layout group's rows. Without it the content
            // would stay at height zero and there would be nothing to scroll.
            content.Add<engine::ContentSizeFitter>()->SetVerticalFit(
                engine::ContentSizeFitter::FitMode::PreferredSize);
            auto* scroll = viewport.Add<engine::ScrollRect>();
            scroll->SetContent(content.Rect());
            scroll->SetViewport(viewport.Rect());
            scroll->SetHorizontal(false);
            panel->contentList = content.Get();
        });
    });
    // Over the list, inside the panel's dimmer: the panel hides it each time it opens.
    panel->eventDetailPanel = BuildEventDetailPanel(root)->GetObject();
    root.Active(false);
    return panel;
}

}  // namespace scenes
