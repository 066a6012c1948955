// A scene of the tests' own that hosts the level map's components as the map scene arranges them: a
// scroll view with its limiter, content anchored at its bottom with one page per map, the page's
// decoration objects and the cloud band above the pages.
#pragma once

#include <array>
#include <string>

#include "core/PageMgr.h"
#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiBuilder.h"
#include "map/CloudLayerController.h"
#include "map/MapAnimationsMgr.h"
#include "map/ScrollLimiter.h"

namespace map_test {

// Build makes a canvas with a scroll view, one map page and a cloud layer, wires them while the
// view is inactive and switches the view on last. A test then reports levels or raises events,
// steps the app and reads the results through the pointers MapHost keeps. The sizes here also feed
// the tests' own arithmetic, so a changed value moves the scene and the expected numbers together.
inline constexpr float kPageHeight = 2536.0f;
inline constexpr float kViewportHeight = 1920.0f;
inline constexpr float kCloudHeight = 1500.0f;
inline constexpr float kSmokeSize = 200.0f;
inline constexpr const char* kDecorationNames[] = {"IceCrystal", "Ship",  "BlueBoat", "GreenBoat",
                                                   "OrangeBoat", "Smoke", "Smoke2"};

// The pointers are null until Build runs and own nothing: a test that wants the scene gone
// destroys root itself, and a second Build replaces the pointers without destroying the first
// scene.
struct MapHost {
    engine::Object* root = nullptr;
    engine::ScrollRect* scroll = nullptr;
    ScrollLimiter* limiter = nullptr;
    engine::RectTransform* content = nullptr;
    engine::RectTransform* pageRect = nullptr;
    MapAnimationsMgr* page = nullptr;
    CloudLayerController* clouds = nullptr;
    engine::Object* cloudGroup = nullptr;
    std::array<engine::Object*, MapAnimationsMgr::ANIM_OBJECT_COUNT> decorations{};

    // contentHeight 0: one page for every map.
    void Build(int mapID, float contentHeight = 0.0f, float viewportHeight = kViewportHeight) {
        if (contentHeight <= 0.0f)
            contentHeight = kPageHeight * static_cast<float>(PageMgr::GetTotalMaps());
        engine::UiNode canvas = engine::UiNode::Canvas(nullptr, "Canvas");
        root = canvas.Get();
        engine::UiNode view = canvas.Child("ScrollView");
        // Kept inactive until the end of Build, because a component added to an active object
        // starts at once: a cloud layer with no groups disables itself right inside AddComponent.
        view.Active(false).Size(1080, viewportHeight);
        engine::UiNode viewport = view.Child("Viewport");
        viewport.Stretch();
        engine::UiNode contentNode = viewport.Child("Content");
        contentNode.Anchor({0.5f, 0.0f}).Pivot({0.5f, 0.0f}).Size(1080, contentHeight);
        content = contentNode.Rect();
        scroll = view.Add<engine::ScrollRect>();
        scroll->SetContent(content);
        scroll->SetViewport(viewport.Rect());
        scroll->SetHorizontal(false);
        // The scroll view sets no bounds of its own, so a test sees just what the limiter does to
        // the content.
        scroll->SetMovementType(engine::ScrollRect::MovementType::Unrestricted);
        limiter = view.Add<ScrollLimiter>();

        engine::UiNode pageNode = contentNode.Child("Map" + std::to_string(mapID));
        // Pages stack upwards from the bottom of the content. The position is the page's centre,
        // so map 12 lies at 11.5 * 2536 = 29164 and its lower edge at 27896.
        pageNode.Anchor({0.5f, 0.0f})
            .At(0, (static_cast<float>(mapID) - 0.5f) * kPageHeight)
            .Size(1080, kPageHeight);
        pageRect = pageNode.Rect();
        page = pageNode.Add<MapAnimationsMgr>();
        for (std::size_t i = 0; i < decorations.size(); ++i) {
            // The index doubles as the AnimObject value, so kDecorationNames must keep the enum's
            // order and length.
            const bool smoke = i >= static_cast<std::size_t>(MapAnimationsMgr::AnimObject::Smoke);
            engine::UiNode d = pageNode.Child(kDecorationNames[i]);
            d.Size(smoke ? kSmokeSize : 100.0f, smoke ? kSmokeSize : 60.0f).Active(false);
            decorations[i] = d.Get();
            page->animatedObjetcs[i] = d.Get();
        }
        page->MapId = mapID;

        // Created after the page, so it is the last child of the content and is drawn above it.
        engine::UiNode cloudNode = contentNode.Child("CloudLayer");
        cloudNode.Anchor({0.5f, 0.0f}).Size(1080, kCloudHeight);
        engine::UiNode group = cloudNode.Child("Clouds");
        group.Stretch().Image(engine::Color::White());
        cloudGroup = group.Get();
        clouds = cloudNode.Add<CloudLayerController>();
        clouds->cloudGroups = {cloudGroup};
        view.Active(true);
    }

    engine::Object* Decoration(MapAnimationsMgr::AnimObject o) const {
        return decorations[static_cast<std::size_t>(o)];
    }
    engine::RectTransform* DecorationRect(MapAnimationsMgr::AnimObject o) const {
        return Decoration(o)->GetComponent<engine::RectTransform>();
    }
};

}  // namespace map_test
