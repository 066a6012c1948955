// Removes an item from a scroll list and repairs the list's layout and scroll position over the next two
// frames. Holds UI state only.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"

class ScrollRectFix : public engine::Component {
  public:
    engine::Handle<engine::ScrollRect> scrollRect;
    engine::Handle<engine::VerticalLayoutGroup> layoutGroup;
    engine::Handle<engine::ContentSizeFitter> contentSizeFitter;

    void RemoveElementAndFixScroll(engine::Object* element);

  private:
    engine::Routine RemoveAndFix(engine::Handle<engine::Object> element);
};
