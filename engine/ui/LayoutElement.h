// Per-child layout settings read by the layout groups: a child marked to ignore layout keeps its own
// rectangle and is left out of its parent group's placement (an overlay stretched over its parent).
#pragma once

#include "engine/Component.h"

namespace engine {

class LayoutElement : public Component {
  public:
    bool IgnoreLayout() const { return ignoreLayout_; }
    void SetIgnoreLayout(bool ignore) { ignoreLayout_ = ignore; }

  private:
    bool ignoreLayout_ = false;
};

}  // namespace engine
