// Scrolls a scroll view's content so that a chosen item sits at the viewport's origin (the language list).
// Holds UI state only.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

class ScrollToItem : public engine::Component {
  public:
    engine::Handle<engine::ScrollRect> scrollRect;
    engine::Handle<engine::RectTransform> contentPanel;
    bool scrollAxisX = true;
    bool scrollAxisY = true;

    void OnClickScrollTo(engine::RectTransform* target);
};
