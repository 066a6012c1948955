// A section of the sectioned level map: the page's base picture under a background picture of the image
// cache or the server, and the group of 35 level buttons placed and themed after one packaged layout.
#include <string>

#include "map/LevelButton.h"
#include "map/LevelButtonProperties.h"
#include "map/MapLayout.h"
#include "map/MapLayoutDatabase.h"
#include "map/PageButtonGroup.h"
#include "map/PooledViewMap.h"
#include "online/WebImageHelper.h"
#include "scenes/common/LevelButtonTemplates.h"
#include "scenes/map/MapLevelsLayout.h"
#include "scenes/map/SectionedMapTemplates.h"

namespace {

namespace L = map_layout;

// The layouts the sections are drawn from, one template each.
constexpr int kSectionLayouts[] = {1, 2, 3};

void BuildSection(engine::Object& object, int layoutNumber) {
    engine::UiNode section(object);
    section.Size(L::kPageWidth, L::kPageHeight);
    section.Child("Base").Stretch().Image("Sprites/map/page_base").NoRaycast();
    engine::UiNode background = section.Child("Background");
    background.Stretch().Image(engine::Color::White().WithAlpha(0.0f)).NoRaycast();
    auto* picture = background.Add<WebImageHelper>();
    picture->selectedFolder = WebImageHelper::Folders::MAPS;
    picture->fileName = PooledViewMap::BackgroundFileNameFor(layoutNumber);
    picture->DestinationImage = background.Get<engine::Image>();

    engine::UiNode biome = section.Child("Biome");
    biome.Stretch();
    auto* group = section.Add<PageButtonGroup>();
    const MapLayout* layout = MapLayoutDatabase::Packaged().GetLayout(layoutNumber);
    for (int i = 0; i < MapLayout::BUTTON_COUNT; ++i) {
        LevelButton* button = scenes::BuildLevelButton(biome, "Level" + std::to_string(i + 1));
        group->buttons.emplace_back(button);
        if (layout == nullptr || static_cast<std::size_t>(i) >= layout->buttons.size())
            continue;
        const MapLayout::ButtonData& data = layout->buttons[static_cast<std::size_t>(i)];
        if (auto* rect = button->GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition(data.position);
        if (LevelButtonProperties* props = button->properties.Get())
            props->buttonThemeID = data.themeID;  // Applied when the button wakes.
    }
}

}  // namespace

namespace scenes {

const std::vector<engine::Template>& MapSectionTemplates() {
    static const std::vector<engine::Template> sections = [] {
        std::vector<engine::Template> list;
        for (int layoutNumber : kSectionLayouts)
            list.emplace_back("MapSection",
                              [layoutNumber](engine::Object& root) { BuildSection(root, layoutNumber); });
        return list;
    }();
    return sections;
}

}  // namespace scenes
