// The level map's rank-up dialog with the monitor that opens it.
#pragma once

#include "engine/ui/UiBuilder.h"

class RankMonitor;

namespace scenes {

// The rank-up dialog over the whole of parent (hidden) and, after it, the rank monitor that opens it.
RankMonitor* BuildRankPanel(engine::UiNode& parent);

}  // namespace scenes
