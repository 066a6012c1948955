// The profile's breakdown of won games (or stars) by game mode: four counted numbers. UI state only.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "widgets/NumberCounter.h"

class WonDetailPanel : public engine::Component {
  public:
    // Set in the scene.
    engine::Handle<NumberCounter> wonMapNC;
    engine::Handle<NumberCounter> wonClassicNC;
    engine::Handle<NumberCounter> wonDCNC;
    engine::Handle<NumberCounter> wonEventNC;

    // Counts each mode up from 0 (negative counts as 0) and shows the pop-up.
    void Show(int classic, int map, int dc, int event);
    void Hide();
};
