// A vertical list over a long run of items that keeps only a few item views: the views of the items in
// sight (and one beyond each edge) exist, and as the content scrolls a view that leaves the sight is
// handed the item that comes in. Item 0 is the top of the list; every item is itemHeight tall and the
// content is made exactly as tall as the items. Sits beside a ScrollRect; its views are made from a
// template under the scroll content. UI state only.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Template.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

class RecyclingListView : public Component {
  public:
    // Set before the first SetItemCount.
    Template itemTemplate;
    float itemHeight = 0.0f;
    int spareViews = 1;  // Views kept beyond each edge of the sight.
    // Called each time a view is given an item to show (a view moved onto another item included).
    std::function<void(Object& view, int index)> onShowItem;

    // Sizes the content for count items, takes the vertical position when given, and shows what is then
    // in sight; every shown view is bound again.
    void SetItemCount(int count, std::optional<float> verticalPosition = std::nullopt);
    int ItemCount() const { return itemCount_; }

    // 0 at the bottom of the list (the last item), 1 at the top (item 0), as the scroll view has it.
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float position);  // Shows the new sight at once.

    ScrollRect* Scroll() const { return scroll_.Get(); }
    // The view showing the item, or null when it is not in sight.
    Object* ViewForItem(int index) const;
    // The items in sight, first and last included; first > last when none.
    int FirstShownItem() const { return first_; }
    int LastShownItem() const { return last_; }
    std::size_t ViewCount() const { return views_.size(); }

    // Binds the views to the items now in sight (also run late in every frame).
    void Refresh();

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    struct View {
        Handle<Object> object;
        int index = -1;  // -1: free.
    };

    void Place(View& view, int index);

    Handle<ScrollRect> scroll_;
    std::vector<View> views_;
    int itemCount_ = 0;
    int first_ = 0;
    int last_ = -1;
};

}  // namespace engine
