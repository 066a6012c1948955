// Configuration asset: the colour gradients of the effects, read by the themes.
#pragma once

#include <utility>
#include <vector>

#include "engine/ui/Color.h"

struct Gradient_Holder {
    // Colour keys at times 0 to 1.
    struct Gradient {
        std::vector<std::pair<float, engine::Color>> colorKeys;
    };

    std::vector<Gradient> effect_gradient;
};
