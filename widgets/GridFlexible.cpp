// Square grid cells.
#include "widgets/GridFlexible.h"

// Caches the grid, then derives its cell size from the width on each resize.
void GridFlexible::Awake() {
    grid = GetComponent<engine::GridLayoutGroup>();
}

void GridFlexible::OnRectTransformDimensionsChange() {
    engine::GridLayoutGroup* g = grid.Get();
    auto* rect = GetComponent<engine::RectTransform>();
    if (g == nullptr || rect == nullptr || columns < 1)
        return;
    const engine::RectOffset& padding = g->Padding();
    // Width 320, padding 10 each side, spacing 15 and 3 columns give 90.
    const float side =
        (rect->Width() - padding.left - padding.right - g->Spacing().x * static_cast<float>(columns - 1)) /
        static_cast<float>(columns);
    g->SetCellSize({side, side});
}
