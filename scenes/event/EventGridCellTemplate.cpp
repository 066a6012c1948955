// The three tile shapes of the event level grid: a face with the level number, the whole tile a button.
#include <string>

#include "challenges/EventGridCell_Layout.h"
#include "engine/ui/Button.h"
#include "scenes/event/EventTemplates.h"

namespace scenes {

namespace {

namespace L = event_layout;

void BuildTile(engine::Object& rootObject, int cellType) {
    engine::UiNode root(rootObject);
    // Tiles are placed from the grid's top-left corner; the grid sets their size.
    root.Anchor({0, 1}).Pivot({0, 1});
    auto* cell = root.Add<EventGridCell_Layout>();
    cell->SetType(static_cast<EventGridCell_Layout::CellType>(cellType));
    engine::UiNode face = root.Child("Face");
    face.Stretch(L::kTileInset).Image(theme::kButtonSprite, L::kTile).Sliced();
    cell->button = face.Button().Get<engine::Button>();
    // A level further on is shown whole but greyed: half transparency marks a rejected level.
    engine::ColorBlock colours = cell->button->Colors();
    colours.disabledColor = L::kTileLocked;
    cell->button->SetColors(colours);
    face.Child("Number").Stretch().Text("", L::kFontTile, L::kTileInk).NoRaycast();
}

}  // namespace

engine::Template EventGridCellTemplate(int cellType) {
    return engine::Template("EventGridCell_" + std::to_string(cellType),
                            [cellType](engine::Object& root) { BuildTile(root, cellType); });
}

}  // namespace scenes
