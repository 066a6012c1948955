// Square fitting.
#include "widgets/SquareFitter.h"

#include <algorithm>

#include "core/TavrinPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"

// Sizes a square twice: Awake uses the side stored by an earlier run, if there is one, and Start
// measures the parent after forcing its layout, then stores the result for next time.
void SquareFitter::Awake() {
    rt = GetComponent<engine::RectTransform>();
    if (!parent && rt)
        parent = rt->ParentRect();
    const float stored = TavrinPrefs::GetFloat(SP_SQUARE_SIZE, -1.0f);
    if (stored > 0.0f && rt)
        rt->SetSizeDelta({stored, stored});
}

void SquareFitter::Start() {
    engine::Canvas::ForceUpdateCanvases();
    engine::RectTransform* within = parent.Get();
    if (within != nullptr)
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(within);
    if (within != nullptr && rt) {
        // The shorter side wins: a 300 by 500 parent gives 300.
        const float side = std::min(within->Width(), within->Height());
        rt->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, side);
        rt->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, side);
        lastSize = side;
        TavrinPrefs::SetFloat(SP_SQUARE_SIZE, side, true);
    }
    // Set before the event, so a listener that asks IsReady gets true.
    ready_ = true;
    OnReady.Raise();
}
