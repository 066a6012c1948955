// The anniversary dialog: celebrates the account's age in years. What stands so far: the years it is
// handed before the main menu queues it; its animated sequence comes with the dialog itself.
#pragma once

#include "engine/Component.h"

class AnniversaryPanel : public engine::Component {
  public:
    void SetYears(int years) { pendingYears = years > 0 ? years : 0; }

    int pendingYears = 0;
};
