// Scrolling to an item.
#include "widgets/ScrollToItem.h"

#include "engine/ui/Canvas.h"

// Moves the content by the negated sum of the viewport's and target's local positions. Canvases
// are updated first so the positions read are current. With v.y -20 and t.y -300, content y
// becomes 320; an axis switched off takes the viewport's coordinate.
void ScrollToItem::OnClickScrollTo(engine::RectTransform* target) {
    engine::Canvas::ForceUpdateCanvases();
    engine::ScrollRect* view = scrollRect.Get();
    engine::RectTransform* content = contentPanel.Get();
    if (view == nullptr || content == nullptr || target == nullptr || view->Viewport() == nullptr)
        return;
    const engine::Vector2 v = view->Viewport()->LocalPosition();
    const engine::Vector2 t = target->LocalPosition();
    content->SetLocalPosition({scrollAxisX ? -(v.x + t.x) : v.x, scrollAxisY ? -(v.y + t.y) : v.y});
}
