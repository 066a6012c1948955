// The control that shows the unfinished game of the current way of play: its play time and difficulty,
// read from the board file when it starts; hidden when there is none. UI state only.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"

class Continue_Button : public engine::Component {
  public:
    // Set in the scene.
    engine::Handle<engine::Text> time_text;
    engine::Handle<engine::Text> level_text;

    // Two digits at least: 5 gives "05".
    static std::string Leading_Zero(int value);
    // Total hours, minutes and seconds of a play time, each of two digits or more ("00:02:05", "25:00:00").
    static std::string FormatPlayTime(double seconds);

  protected:
    void Start() override;
};
