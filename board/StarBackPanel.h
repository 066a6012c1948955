// The star-back offer shown over the board after a lost star. The board waits while it is open, and a
// declined offer is not shown again for the same game (the status bar's recovery buttons stay).
#pragma once

#include "engine/Component.h"

class StarBackPanel : public engine::Component {
  public:
    // The offer's "no thanks": remembered for the game on the board, then the panel closes.
    void Decline();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    bool pausedHere = false;  // Only a pause this panel made is lifted when it closes.
};
