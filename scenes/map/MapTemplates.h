// The level map's templates: the page view the list recycles and the scroll view that holds the list,
// its limit and the cloud band.
#pragma once

#include "engine/Template.h"
#include "engine/ui/UiBuilder.h"

class PooledScrollRectBase;

namespace scenes {

// One page of 35 level buttons with its background, controller and decorations ("MapPage").
const engine::Template& PooledViewMapTemplate();

// The scroll view over the whole of parent: the recycling list of pages, its data provider, the scroll
// limit and the cloud band drawn over the pages.
PooledScrollRectBase* BuildMapScrollView(engine::UiNode& parent);

}  // namespace scenes
