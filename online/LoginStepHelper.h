// Put on a button of the account scene that always leads to one step; the button hands it to
// TavrinLoginMgr::SetStep. Scene data only.
#pragma once

#include "engine/Component.h"
#include "online/TavrinLoginMgr.h"

class LoginStepHelper : public engine::Component {
  public:
    TavrinLoginMgr::LoginStep selectedStep = TavrinLoginMgr::LoginStep::DISCLAIMER;  // Set in the scene.
};
