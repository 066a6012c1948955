// Configuration asset: a list of background pictures.
#pragma once

#include <vector>

#include "engine/ui/Sprite.h"

struct Image_Holder {
    std::vector<engine::Sprite> bg_images;
};
