// Sizes its own rectangle to what the layout group on its object asks for (a list that grows with its
// items). Without a layout group on the object the size is left as it is.
#pragma once

#include "engine/Component.h"

namespace engine {

class ContentSizeFitter : public Component {
  public:
    ContentSizeFitter();
    ~ContentSizeFitter() override;

    // MinSize takes the group's preferred size as well: the groups here have no smaller size they accept.
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode HorizontalFit() const { return horizontal_; }
    void SetHorizontalFit(FitMode mode) {
        horizontal_ = mode;
        dirty_ = true;
    }
    FitMode VerticalFit() const { return vertical_; }
    void SetVerticalFit(FitMode mode) {
        vertical_ = mode;
        dirty_ = true;
    }

    // Applies the fit now (LayoutRebuilder calls it, children first).
    void Fit();
    bool IsDirty() const;

  protected:
    void OnEnable() override { dirty_ = true; }

  private:
    FitMode horizontal_ = FitMode::Unconstrained;
    FitMode vertical_ = FitMode::Unconstrained;
    bool dirty_ = true;
};

}  // namespace engine
