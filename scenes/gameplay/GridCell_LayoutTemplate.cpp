// The board cell's template: a 100 x 100 square with its background, its digit and nine note slots.
#include <string>

#include "board/GridCell_Layout.h"
#include "engine/ui/Resources.h"
#include "engine/ui/UiBuilder.h"
#include "scenes/gameplay/GameplayLayout.h"
#include "scenes/gameplay/GameplayTemplates.h"

namespace {

namespace layout = gameplay_layout;
using engine::UiNode;

void BuildCell(engine::Object& root) {
    UiNode cell(root);
    cell.Anchor({0.0f, 1.0f}).Pivot({0.0f, 1.0f}).Size(layout::kCellSide, layout::kCellSide);
    cell.Image(engine::Color::White());
    auto* component = cell.Add<GridCell_Layout>();
    UiNode number = cell.Child("Number");
    number.Stretch().Text(" ", layout::kDigitFontSize, layout::kDefaultGrid.text).NoRaycast();
    component->number_text = number.Get();
    UiNode notes = cell.Child("Notes");
    notes.Stretch();
    for (int k = 0; k < 9; ++k) {
        UiNode slot = notes.Child("Note" + std::to_string(k + 1));
        slot.Anchor({0.0f, 1.0f}).Pivot({0.0f, 1.0f}).Size(layout::kNoteSide, layout::kNoteSide);
        slot.At(layout::kNoteSide * static_cast<float>(k % 3),
                -layout::kNoteSide * static_cast<float>(k / 3));
        slot.Image(layout::kDefaultGrid.backgroundHighlighted).NoRaycast();
        slot.Get<engine::Image>()->SetEnabled(false);
        slot.Child("Text")
            .Stretch()
            .Text(GridCell_Layout::EMPTY_NOTE, layout::kNoteFontSize, layout::kDefaultGrid.textNote)
            .NoRaycast();
        component->number_notes.emplace_back(slot.Get());
    }
}

void BuildHintEffect(engine::Object& root, engine::Color colour) {
    UiNode(root).Size(layout::kHintEffectSide, layout::kHintEffectSide).Image(colour).NoRaycast();
}

struct Registration {
    Registration() {
        engine::Resources::RegisterTemplate(gameplay_templates::kGridCellPath,
                                            engine::Template("GridCell", &BuildCell));
        engine::Resources::RegisterTemplate(gameplay_templates::kHintLightPath,
                                            engine::Template("HintEffectLight", [](engine::Object& r) {
                                                BuildHintEffect(r, layout::kHintLight);
                                            }));
        engine::Resources::RegisterTemplate(gameplay_templates::kHintStarsPath,
                                            engine::Template("HintEffectStars", [](engine::Object& r) {
                                                BuildHintEffect(r, layout::kHintStars);
                                            }));
    }
} registration;

}  // namespace
