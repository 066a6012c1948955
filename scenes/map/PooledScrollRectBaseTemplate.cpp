// The level map's scroll view: a masked viewport over content anchored at its bottom (map 1 at the bottom,
// the last map on top), the recycling list of page views with its data provider and stored position, the
// scroll limit, and the cloud band over the pages with its two drifting pictures.
#include "engine/ui/Mask.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/ScrollRect.h"
#include "map/CloudLayerController.h"
#include "map/ParallaxLoopScroll.h"
#include "map/PooledDataProviderMap.h"
#include "map/PooledScrollRectBase.h"
#include "map/ScrollLimiter.h"
#include "scenes/map/MapLevelsLayout.h"
#include "scenes/map/MapTemplates.h"

namespace scenes {

PooledScrollRectBase* BuildMapScrollView(engine::UiNode& parent) {
    namespace L = map_layout;
    engine::UiNode view = parent.Child("ScrollView");
    view.Stretch();
    engine::UiNode viewport = view.Child("Viewport");
    viewport.Stretch().Image(engine::Color::White());  // Catches the drags between the buttons.
    viewport.Add<engine::Mask>()->SetShowMaskGraphic(false);
    engine::UiNode content = viewport.Child("Content");
    content.Anchor({0.5f, 0.0f}).Pivot({0.5f, 0.0f}).Size(L::kPageWidth, L::kPageHeight);

    auto* scroll = view.Add<engine::ScrollRect>();
    scroll->SetContent(content.Rect());
    scroll->SetViewport(viewport.Rect());
    scroll->SetHorizontal(false);
    scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);
    auto* list = view.Add<engine::RecyclingListView>();
    list->itemTemplate = PooledViewMapTemplate();
    list->itemHeight = L::kPageHeight;
    auto* pages = view.Add<PooledScrollRectBase>();
    auto* provider = view.Add<PooledDataProviderMap>();
    provider->ScrollRectController = pages;
    pages->dataProvider = provider;
    view.Add<ScrollLimiter>();

    // Pivot at its bottom: the band's lower part fades out over the pages below the limit.
    engine::UiNode band = content.Child("CloudLayer");
    band.Anchor({0.5f, 0.0f}).Pivot({0.5f, 0.0f}).Size(L::kPageWidth, L::kCloudHeight);
    engine::UiNode clouds = band.Child("Clouds");
    clouds.Stretch();
    auto* drift = clouds.Add<ParallaxLoopScroll>();
    drift->scrollSpeed = L::kCloudDrift;
    drift->imageA =
        clouds.Child("CloudsA").Size(L::kPageWidth, L::kCloudHeight).Image("Sprites/map/clouds").Rect();
    drift->imageB =
        clouds.Child("CloudsB").Size(L::kPageWidth, L::kCloudHeight).Image("Sprites/map/clouds").Rect();
    auto* controller = band.Add<CloudLayerController>();
    controller->cloudGroups = {clouds.Get()};
    return pages;
}

}  // namespace scenes
