// The sectioned level map's scroll view: a masked viewport over content anchored at its bottom whose
// vertical layout stacks the live sections (the highest section on top) and grows with them, the section
// container and the controller on the content, and the manager on the view, bound to its scroll events.
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "map/MapController.h"
#include "map/MapMaker.h"
#include "map/MapMgr.h"
#include "scenes/map/MapLevelsLayout.h"
#include "scenes/map/SectionedMapTemplates.h"

namespace scenes {

MapMgr* BuildSectionedMapScrollView(engine::UiNode& parent) {
    namespace L = map_layout;
    engine::UiNode view = parent.Child("ScrollView");
    view.Stretch();
    engine::UiNode viewport = view.Child("Viewport");
    viewport.Stretch().Image(engine::Color::White());  // Catches the drags between the buttons.
    viewport.Add<engine::Mask>()->SetShowMaskGraphic(false);
    engine::UiNode content = viewport.Child("Content");
    content.Anchor({0.5f, 0.0f}).Pivot({0.5f, 0.0f}).Size(L::kPageWidth, L::kPageHeight);
    auto* layout = content.Add<engine::VerticalLayoutGroup>();
    layout->SetChildAlignment(engine::TextAnchor::UpperCenter);
    layout->SetChildForceExpand(false, false);
    content.Add<engine::ContentSizeFitter>()->SetVerticalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    auto* maker = content.Add<MapMaker>();
    auto* controller = content.Add<MapController>();
    controller->mapMaker = maker;

    auto* scroll = view.Add<engine::ScrollRect>();
    scroll->SetContent(content.Rect());
    scroll->SetViewport(viewport.Rect());
    scroll->SetHorizontal(false);
    scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);
    auto* mgr = view.Add<MapMgr>();
    mgr->content = content.Get();
    mgr->mapPrefabs = MapSectionTemplates();
    mgr->mapMaker = maker;
    const engine::Handle<MapMgr> handle(mgr);
    scroll->OnValueChanged().Add(
        [handle](engine::Vector2 position) {
            if (MapMgr* m = handle.Get())
                m->OnScrollViewPositionChanged(position);
        },
        mgr);
    return mgr;
}

}  // namespace scenes
