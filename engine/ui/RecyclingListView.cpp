// The recycling list view.
#include "engine/ui/RecyclingListView.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

// Keeps a small pool of item views bound to the stretch of items the viewport shows. Refresh maps
// the viewport's corners into the content's space, turns the two heights into an item range, frees
// the views outside it and hands them through Place to items that lack one. SetItemCount,
// SetVerticalNormalizedPosition and LateUpdate all end in Refresh, so the bindings follow explicit
// calls and scrolling alike.
void RecyclingListView::Awake() {
    scroll_ = GetComponent<ScrollRect>();
}

void RecyclingListView::SetItemCount(int count, std::optional<float> verticalPosition) {
    itemCount_ = std::max(0, count);
    ScrollRect* scroll = scroll_.Get();
    RectTransform* content = scroll != nullptr ? scroll->Content() : nullptr;
    if (content != nullptr)
        content->SetSizeWithCurrentAnchors(RectAxis::Vertical, itemHeight * static_cast<float>(itemCount_));
    // The content has to be resized first: the scroll view turns a normalised position into a
    // distance using the content's current size.
    if (scroll != nullptr && verticalPosition)
        scroll->SetVerticalNormalizedPosition(*verticalPosition);
    // Marking every view free makes Refresh place each item again, so onShowItem also runs for
    // items that were already shown. The objects stay in the pool and are reused.
    for (View& view : views_)
        view.index = -1;
    Refresh();
}

float RecyclingListView::VerticalNormalizedPosition() const {
    const ScrollRect* scroll = scroll_.Get();
    return scroll != nullptr ? scroll->VerticalNormalizedPosition() : 0.0f;
}

void RecyclingListView::SetVerticalNormalizedPosition(float position) {
    if (ScrollRect* scroll = scroll_.Get())
        scroll->SetVerticalNormalizedPosition(position);
    Refresh();
}

Object* RecyclingListView::ViewForItem(int index) const {
    for (const View& view : views_) {
        // Free views carry -1, so without the check on index a query for -1 would match one of
        // them.
        if (view.index == index && index >= 0)
            return view.object.Get();
    }
    return nullptr;
}

void RecyclingListView::LateUpdate() {
    Refresh();
}

void RecyclingListView::Place(View& view, int index) {
    Object* object = view.object.Get();
    if (object == nullptr)
        return;
    view.index = index;
    if (auto* rect = object->GetComponent<RectTransform>()) {
        // Anchoring to the bottom centre makes y count up from the content's bottom edge. With 10
        // items of height 50, item 0 is centred at 475 and item 9 at 25.
        rect->SetAnchorMin({0.5f, 0.0f});
        rect->SetAnchorMax({0.5f, 0.0f});
        rect->SetPivot({0.5f, 0.5f});
        // Item 0 at the top: the content's bottom edge is 0.
        const float y = (static_cast<float>(itemCount_ - index) - 0.5f) * itemHeight;
        rect->SetAnchoredPosition({0.0f, y});
    }
    object->SetActive(true);
    if (onShowItem)
        onShowItem(*object, index);
}

void RecyclingListView::Refresh() {
    ScrollRect* scroll = scroll_.Get();
    RectTransform* content = scroll != nullptr ? scroll->Content() : nullptr;
    RectTransform* viewport = scroll != nullptr ? scroll->Viewport() : nullptr;
    // Nothing can be shown, so the range becomes the empty 0..-1 and the views are hidden but
    // kept. This also keeps a zero height out of the division below.
    if (content == nullptr || viewport == nullptr || itemHeight <= 0.0f || itemCount_ == 0) {
        first_ = 0;
        last_ = -1;
        for (View& view : views_) {
            view.index = -1;
            if (Object* o = view.object.Get())
                o->SetActive(false);
        }
        return;
    }
    // The sight in the content's own terms, measured up from its bottom edge.
    const auto corners = viewport->GetWorldCorners();
    // The content's local origin is its pivot, so subtracting its bottom edge makes the heights
    // independent of where the pivot lies.
    const float bottom = content->GetRect().y;
    const float low = content->InverseTransformPoint({corners[0].x, corners[0].y}).y - bottom;
    const float high = content->InverseTransformPoint({corners[1].x, corners[1].y}).y - bottom;
    const float lowY = std::min(low, high);
    const float highY = std::max(low, high);
    // Item i spans from (count - i - 1) x height to (count - i) x height.
    const auto itemAt = [&](float y) {
        // With 10 items of height 50, y = 420 gives 9 - 8 = item 1 and y = 220 gives 9 - 4 = item
        // 5.
        return itemCount_ - 1 - static_cast<int>(std::floor(y / itemHeight));
    };
    // Items are numbered downwards, so the upper edge gives the first one. The clamp handles
    // results outside the list, such as -1 at the content's very top.
    first_ = std::clamp(itemAt(highY) - spareViews, 0, itemCount_ - 1);
    last_ = std::clamp(itemAt(lowY) + spareViews, 0, itemCount_ - 1);

    // Free the views whose items left the sight, keep the others where they are. A view destroyed from
    // outside is forgotten.
    std::erase_if(views_, [](const View& v) { return !v.object; });
    std::vector<bool> shown(static_cast<std::size_t>(last_ - first_ + 1), false);
    for (View& view : views_) {
        if (view.index >= first_ && view.index <= last_ && view.object)
            shown[static_cast<std::size_t>(view.index - first_)] = true;
        else
            view.index = -1;
    }
    for (int index = first_; index <= last_; ++index) {
        if (shown[static_cast<std::size_t>(index - first_)])
            continue;
        auto free =
            std::find_if(views_.begin(), views_.end(), [](const View& v) { return v.index < 0 && v.object; });
        if (free == views_.end()) {
            Object* made = itemTemplate.Instantiate(content->GetObject());
            if (made != nullptr)
                made->SetAsFirstSibling();  // Behind what the content draws over its items.
            // If the template made nothing, Place returns early on the empty handle and the next
            // Refresh drops the entry and tries again. The push may move the vector's storage, so
            // the iterator is taken anew.
            views_.push_back(View{Handle<Object>(made), -1});
            free = views_.end() - 1;
        }
        Place(*free, index);
    }
    // Leftover views are switched off only after the range is filled, so one reused in this pass
    // is not turned off and on again.
    for (View& view : views_) {
        if (view.index < 0) {
            if (Object* o = view.object.Get())
                o->SetActive(false);
        }
    }
}

}  // namespace engine
