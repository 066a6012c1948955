// Removing a list item without leaving the list misplaced.
#include "widgets/ScrollRectFix.h"

#include "engine/ui/LayoutRebuilder.h"

// Removes an element in a routine spread over frames. The layout parts are off while the element
// goes, then come back for one forced rebuild, and the scroll position is set last, once the new
// layout has had a further frame to settle.
void ScrollRectFix::RemoveElementAndFixScroll(engine::Object* element) {
    StartRoutine(RemoveAndFix(element));
}

engine::Routine ScrollRectFix::RemoveAndFix(engine::Handle<engine::Object> element) {
    if (layoutGroup)
        layoutGroup->SetEnabled(false);
    if (contentSizeFitter)
        contentSizeFitter->SetEnabled(false);
    engine::Destroy(element);

    co_await engine::WaitEndOfFrame();
    // Handles are tested again after each wait, since their objects may have gone meanwhile.
    if (layoutGroup)
        layoutGroup->SetEnabled(true);
    if (contentSizeFitter)
        contentSizeFitter->SetEnabled(true);
    if (layoutGroup) {
        if (auto* rect = layoutGroup->GetComponent<engine::RectTransform>())
            engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    }

    co_await engine::NextFrame();
    co_await engine::WaitEndOfFrame();
    if (scrollRect)
        scrollRect->SetVerticalNormalizedPosition(0.0f);
}
