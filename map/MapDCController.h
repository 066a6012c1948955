// The controller of the daily-challenge month map. What stands so far is its announcement that the
// current month is up to date; the map itself comes with the month-map scene.
#pragma once

#include "engine/Component.h"
#include "engine/Event.h"

class MapDCController : public engine::Component {
  public:
    // Raised while the month map lays out the current month and finds every day up to today completed
    // (never for a past month). The notification monitor listens while enabled.
    static inline engine::Event<> OnCurrentMonthUpToDate{"MapDCController.OnCurrentMonthUpToDate"};
};
