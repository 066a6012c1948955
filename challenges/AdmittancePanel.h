// The event's admittance panel: the event's name and dates, and either the free ticket to claim or, once
// taken, its confirmation. Reads the event and the player's record afresh at each showing; holds only the
// button's action.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"

class AdmittancePanel : public engine::Component {
  public:
    enum class Action { NONE = 0, CLAIM = 1, CLOSE = 4 };

    // Set in the scene.
    engine::Handle<engine::Text> nameText;
    engine::Handle<engine::Text> durationText;
    engine::Handle<engine::Text> requisitesStatusText;
    engine::Handle<engine::Object> button;
    engine::Handle<engine::Text> buttonText;

    void LoadUI();
    void Button_OnClick();

    Action ButtonAction() const { return buttonAction; }

  protected:
    void OnEnable() override;

  private:
    void Close();

    Action buttonAction = Action::NONE;
};
