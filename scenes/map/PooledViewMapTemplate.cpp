// The level map's page view: a base picture under the page's background picture, the decorations (ship,
// boats, smokes and the temple's crystal), the group of 35 level buttons, and on the page's root the
// binding, the controller and the decorations' manager.
#include <array>

#include "engine/Object.h"
#include "map/LevelButton.h"
#include "map/MapAnimationsMgr.h"
#include "map/MapLayout.h"
#include "map/MapSmokeFx.h"
#include "map/PageButtonGroup.h"
#include "map/PooledMapController.h"
#include "map/PooledViewMap.h"
#include "online/WebImageHelper.h"
#include "scenes/common/LevelButtonTemplates.h"
#include "scenes/map/MapLevelsLayout.h"
#include "scenes/map/MapTemplates.h"

namespace {

namespace L = map_layout;

struct DecorationArt {
    const char* name;
    const char* sprite;
    engine::Color colour;
    float width;
    float height;
};

constexpr std::array<DecorationArt, MapAnimationsMgr::ANIM_OBJECT_COUNT> kDecorations = {{
    {"IceCrystal", "Sprites/map/ice_crystal", engine::Color::White(), L::kCrystalWidth, L::kCrystalHeight},
    {"Ship", "Sprites/menu/ship", engine::Color::White(), L::kShipWidth, L::kShipHeight},
    {"BlueBoat", "Sprites/menu/boat", L::kBlueBoat, L::kBoatWidth, L::kBoatHeight},
    {"GreenBoat", "Sprites/menu/boat", L::kGreenBoat, L::kBoatWidth, L::kBoatHeight},
    {"OrangeBoat", "Sprites/menu/boat", L::kOrangeBoat, L::kBoatWidth, L::kBoatHeight},
    {"Smoke", "Sprites/map/smoke", engine::Color::White(), L::kSmokeSize, L::kSmokeSize},
    {"Smoke2", "Sprites/map/smoke", engine::Color::White(), L::kSmokeSize, L::kSmokeSize},
}};

void BuildPage(engine::Object& object) {
    engine::UiNode page(object);
    page.Size(L::kPageWidth, L::kPageHeight);
    auto* view = page.Add<PooledViewMap>();
    page.Child("Base").Stretch().Image("Sprites/map/page_base").NoRaycast();
    // The page's picture from the image cache or the server; the base shows until it arrives.
    engine::UiNode background = page.Child("Background");
    background.Stretch().Image(engine::Color::White().WithAlpha(0.0f)).NoRaycast();
    view->Background = background.Get<engine::Image>();
    auto* picture = background.Add<WebImageHelper>();
    picture->selectedFolder = WebImageHelper::Folders::MAPS;
    picture->DestinationImage = view->Background;

    auto* decorations = page.Add<MapAnimationsMgr>();
    auto* smokeFx = page.Add<MapSmokeFx>();
    for (std::size_t i = 0; i < kDecorations.size(); ++i) {
        const DecorationArt& art = kDecorations[i];
        // Children of the page itself: their paths and spots are anchored positions on the page.
        engine::UiNode d = page.Child(art.name);
        d.Size(art.width, art.height).Active(false);
        decorations->animatedObjetcs[i] = d.Get();
        if (i >= static_cast<std::size_t>(MapAnimationsMgr::AnimObject::Smoke)) {
            // The decorations' manager places and shows the smoke, the effect hides its picture while an
            // overlay is open: each switches its own object.
            engine::UiNode fx = d.Child("Fx");
            fx.Stretch().Image(art.sprite, art.colour).NoRaycast();
            smokeFx->fxRoots.emplace_back(fx.Get());
        } else {
            d.Image(art.sprite, art.colour).NoRaycast();
        }
    }

    engine::UiNode biome = page.Child("Biome");
    biome.Stretch();
    auto* group = biome.Add<PageButtonGroup>();
    for (int i = 0; i < MapLayout::BUTTON_COUNT; ++i)
        group->buttons.emplace_back(scenes::BuildLevelButton(biome, "Level" + std::to_string(i + 1)));
    auto* controller = page.Add<PooledMapController>();
    controller->biome = group;
}

}  // namespace

namespace scenes {

const engine::Template& PooledViewMapTemplate() {
    static const engine::Template page("MapPage", &BuildPage);
    return page;
}

}  // namespace scenes
