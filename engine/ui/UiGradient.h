// A vertical colour gradient laid over the image on its object: the renderer multiplies the image's colour
// by the gradient's colour at each height, time 0 at the top edge and 1 at the bottom. Colour keys are
// sorted by time; between keys the colour blends linearly, before the first and after the last it holds.
// No keys: white, so the image shows unchanged. UI state only.
#pragma once

#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Color.h"

namespace engine {

class UiGradient : public Component {
  public:
    using ColorKey = std::pair<float, Color>;  // Time 0 to 1, colour.

    const std::vector<ColorKey>& Keys() const { return keys_; }
    void SetKeys(std::vector<ColorKey> keys);  // Times are clamped to 0..1 and sorted.

    Color Evaluate(float time) const;

  private:
    std::vector<ColorKey> keys_;
};

}  // namespace engine
