// The board cell's template: a 100 x 100 square with its background, its digit and nine note slots; and
// the two effects of a hint, which end themselves.
#include <string>

#include "board/GridCell_Layout.h"
#include "engine/anim/EffectLifetime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Resources.h"
#include "engine/ui/UiBuilder.h"
#include "scenes/gameplay/GameplayLayout.h"
#include "scenes/gameplay/GameplayTemplates.h"

namespace {

namespace layout = gameplay_layout;
using engine::UiNode;

// Wires the component as it builds: number_text gets the digit's object and number_notes gets the
// slot objects, so the child names matter less than the order in which they are added.
void BuildCell(engine::Object& root) {
    UiNode cell(root);
    // Anchor and pivot are both the top left corner, so a position given to the cell is the offset
    // of that corner from its parent's, with y negative going down.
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
        // Fills three rows of three from the top left. For k = 5 the column is 2 and the row is 1,
        // giving about (66.7, -33.3) with a note side of 33.3.
        slot.At(layout::kNoteSide * static_cast<float>(k % 3),
                -layout::kNoteSide * static_cast<float>(k / 3));
        slot.Image(layout::kDefaultGrid.backgroundHighlighted).NoRaycast();
        // Only the slot's own picture is switched off; the text is a separate child, so a note can
        // show without a highlight behind it.
        slot.Get<engine::Image>()->SetEnabled(false);
        slot.Child("Text")
            .Stretch()
            .Text(GridCell_Layout::EMPTY_NOTE, layout::kNoteFontSize, layout::kDefaultGrid.textNote)
            .NoRaycast();
        // Appended in loop order, so index k holds the slot named Note(k + 1).
        component->number_notes.emplace_back(slot.Get());
    }
}

// A short glow over the hinted cell, then gone.
void BuildHintLight(engine::Object& root) {
    UiNode light(root);
    light.Size(layout::kHintEffectSide, layout::kHintEffectSide).Image(layout::kHintLight).NoRaycast();
    light.Add<engine::CanvasGroup>();
    auto* life = light.Add<engine::EffectLifetime>();
    life->SetLifetime(layout::kHintLightSeconds);
    life->SetFadeFrom(0.3f);
    // Grows the 120-unit glow from 96 to 132 units across.
    life->SetScale(0.8f, 1.1f);
}

// Four stars leaving the hinted cell's corners, growing as they fade.
void BuildHintStars(engine::Object& root) {
    UiNode stars(root);
    stars.Size(layout::kHintEffectSide, layout::kHintEffectSide);
    stars.Add<engine::CanvasGroup>();
    constexpr float kOffset = layout::kHintEffectSide / 2.0f;
    for (int k = 0; k < 4; ++k) {
        // Goes top left, top right, bottom left, bottom right: k = 0 gives (-60, 60) and k = 3
        // gives (60, -60).
        const float x = k % 2 == 0 ? -kOffset : kOffset;
        const float y = k < 2 ? kOffset : -kOffset;
        stars.Child("Star" + std::to_string(k + 1))
            .At(x, y)
            .Size(layout::kHintStarSide, layout::kHintStarSide)
            .Image(layout::kHintStarSprite, layout::kHintStars)
            .NoRaycast();
    }
    auto* life = stars.Add<engine::EffectLifetime>();
    life->SetLifetime(layout::kHintStarsSeconds);
    life->SetFadeFrom(0.4f);
    // Scaling the root also scales the stars' offsets, which is what drives them outward: each
    // goes from 30 to 78 units off centre on both axes.
    life->SetScale(0.5f, 1.3f);
}

struct Registration {
    // Runs during static initialisation, through the object defined with the struct. The order
    // between source files is not fixed, so another file's static initialiser can't count on
    // finding these paths.
    Registration() {
        engine::Resources::RegisterTemplate(gameplay_templates::kGridCellPath,
                                            engine::Template("GridCell", &BuildCell));
        engine::Resources::RegisterTemplate(gameplay_templates::kHintLightPath,
                                            engine::Template("HintEffectLight", &BuildHintLight));
        engine::Resources::RegisterTemplate(gameplay_templates::kHintStarsPath,
                                            engine::Template("HintEffectStars", &BuildHintStars));
    }
} registration;

}  // namespace
