// The sectioned level map's templates: the map sections the manager uses in turn and the scroll view that
// holds them with the manager, the section container and the controller.
#pragma once

#include <vector>

#include "engine/Template.h"
#include "engine/ui/UiBuilder.h"

class MapMgr;

namespace scenes {

// The section templates, in the order the manager uses them: each is a page of 35 level buttons drawn
// from one of the packaged layouts, over that layout's background picture.
const std::vector<engine::Template>& MapSectionTemplates();

// The scroll view over the whole of parent, its content holding the live sections in a vertical layout.
MapMgr* BuildSectionedMapScrollView(engine::UiNode& parent);

}  // namespace scenes
