// The board event hub.
#include "board/Game_Events.h"

// Empties the static callback lists, which outlive any single board. They are cleared by name, so
// an event added to the hub needs its own line here or its listeners carry over into the next
// test.
void Game_Events::ClearAllForTest() {
    On_Update_Cell_Number.Clear();
    On_Cell_Selected.Clear();
    On_Cell_Changed.Clear();
    On_Wrong_Number.Clear();
    On_Right_Number.Clear();
    On_GameOver.Clear();
    On_Note_Active.Clear();
    On_Notes_Change.Clear();
    On_Clear_Number.Clear();
    On_Board_Complete.Clear();
    On_Check_Board_Complete.Clear();
    On_Give_Hint.Clear();
    On_Give_Hint_After_Ad.Clear();
    On_Input_Mode_Change.Clear();
    On_NumberUsage_Change.Clear();
    On_Theme_Change.Clear();
    On_Gems_Change.Clear();
    On_ConfirmationPanel_Result.Clear();
    On_AutoComplete_Ready.Clear();
    On_AutoComplete_Start.Clear();
}
