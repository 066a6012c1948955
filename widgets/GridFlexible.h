// Keeps a grid's cells square, as many columns as set across its width, whenever its rectangle resizes.
// Holds UI state only.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"

class GridFlexible : public engine::Component, public engine::RectTransformListener {
  public:
    int columns = 3;

    void OnRectTransformDimensionsChange() override;

  protected:
    void Awake() override;

  private:
    engine::Handle<engine::GridLayoutGroup> grid;
};
