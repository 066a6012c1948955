// The confirmation dialog's answer.
#include "shell/ConfirmationPanel.h"

#include "board/Game_Events.h"
#include "core/SFX_Manager.h"

// Plays the click, then forwards the button's bound answer unchanged; nothing is kept here.
void ConfirmationPanel::Button_OnClick(bool result) {
    SFX_Manager::PlayClick();
    Game_Events::On_ConfirmationPanel_Result_Method(result);
}
