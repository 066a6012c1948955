// One entry of the event medals list: the postcard (a lock until the event is completed) on the left; the
// event's name, the not-completed text and the row of medals, latest year first, on the right.
#include "challenges/EventListItemMgr.h"
#include "engine/Object.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "online/WebImageHelper.h"
#include "platform/Localization.h"
#include "scenes/main_menu/EventMedalsTemplates.h"

namespace scenes {

namespace L = event_medals_layout;

namespace {
// Describes how one event's entry is built, as a template that the list can instantiate per event.
// The builder puts an EventListItemMgr on the entry and hands it the locked and unlocked pictures,
// the texts, the empty medal row and the template for the medals that go into that row. A new
// entry looks not completed: the lock and the not-completed text are active, while the postcard is
// inactive.
constexpr const char* kLockSprite = "Sprites/General/lock";
constexpr float kGap = 30.0f;
// The texts and medals start right of the postcard with a gap on both sides of it: 30 + 330 + 30 =
// 390.
constexpr float kTextLeft = 2 * kGap + L::kPostcardWidth;
}  // namespace

engine::Template EventListItemTemplate() {
    return engine::Template("EventListItem", [](engine::Object& root) {
        engine::UiNode entry(root);
        entry.Anchor({0.5f, 1})
            .Pivot({0.5f, 1})
            .Size(L::kRowWidth, L::kEntryHeight)
            .Image(theme::kPanelSprite, L::kEntry)
            .Sliced();
        auto* view = entry.Add<EventListItemMgr>();
        // The entry carries the medal template itself, so its controller can fill the row without
        // going back to the panel.
        view->medalItemPrefab = EventMedalItemTemplate();
        entry.Children([&](engine::UiNode& e) {
            // Both pictures go through this one placement, so swapping lock for postcard moves
            // nothing. The slot runs from x 30 to 360 and, being 250 high in a 300 entry, leaves
            // 25 above and below.
            const auto postcardSlot = [&](engine::UiNode& node) -> engine::UiNode& {
                return node.Anchor({0, 0.5f}).Pivot({0, 0.5f}).At(kGap, 0).Size(L::kPostcardWidth,
                                                                                L::kPostcardHeight);
            };
            engine::UiNode locked = e.Child("LockedIcon");
            postcardSlot(locked).Image(theme::kPanelSprite, L::kLockedCard).Sliced().NoRaycast();
            locked.Child("Lock").Size(theme::kIconSize, theme::kIconSize).Image(kLockSprite).NoRaycast();
            view->lockedIcon = locked.Get();

            // The postcard starts clear: its picture comes from the server, and the cross-fade blends it in.
            engine::UiNode postcard = e.Child("UnlockedIcon");
            postcardSlot(postcard)
                .Image(engine::Color::White().WithAlpha(0.0f))
                .PreserveAspect()
                .Active(false);
            auto* helper = postcard.Add<WebImageHelper>();
            helper->selectedFolder = WebImageHelper::Folders::EVENTS;
            // The object is kept for switching the postcard on, the helper for loading its
            // picture.
            view->unlockedIcon = postcard.Get();
            view->unlockedIconWebHelper = helper;

            // The anchors span the entry's width, so the negative size is an inset: 860 - 390 - 30
            // leaves 440 units for the name.
            view->nameText = e.Child("Name")
                                 .Anchors({0, 1}, {1, 1})
                                 .Pivot({0, 1})
                                 .At(kTextLeft, -24)
                                 .Size(-kTextLeft - kGap, 70)
                                 .Text("", L::kFontName, L::kInk, engine::TextAnchor::MiddleLeft)
                                 .NoRaycast()
                                 .Get<engine::Text>();
            // This text stands 60 to 180 above the bottom edge and the medal row 24 to 184, so the
            // two share the same space and are meant as alternatives. The wording is looked up
            // when the entry is built.
            view->notCompletedText = e.Child("NotCompleted")
                                         .Anchors({0, 0}, {1, 0})
                                         .Pivot({0, 0})
                                         .At(kTextLeft, 60)
                                         .Size(-kTextLeft - kGap, 120)
                                         .Text(platform::Localization::Translate(
                                                   "Dialog/EventMedals/notCompleted", "Not completed yet"),
                                               L::kFontSmall, L::kInkSoft, engine::TextAnchor::MiddleLeft)
                                         .NoRaycast()
                                         .Get();
            engine::UiNode medals = e.Child("Content");
            medals.Anchors({0, 0}, {1, 0})
                .Pivot({0, 0})
                .At(kTextLeft, 24)
                .Size(-kTextLeft - kGap, L::kMedalItemHeight);
            auto* row = medals.Add<engine::HorizontalLayoutGroup>();
            row->SetSpacing(16);
            row->SetChildAlignment(engine::TextAnchor::MiddleLeft);
            // Without forced expansion the medals stay together at the left instead of spreading
            // over the row. Three of them take 3 * 120 + 2 * 16 = 392 of its 440 units.
            row->SetChildForceExpand(false, false);
            view->content = medals.Get();
        });
    });
}

}  // namespace scenes
