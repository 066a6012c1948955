// The static hub through which the parts of the board screen talk without holding references to each
// other, and the news from outside the board they follow (the gem balance, the confirmation dialog).
// Owns nothing but its callback lists and never stores game state. Each listener runs guarded: one that
// fails is reported with the event's name as context, and the listeners after it are still called.
// Listeners are called in the order they were added; raising inside a listener is handled at once.
#pragma once

#include <array>

#include "board/InputModeMgr.h"
#include "engine/Event.h"

class Theme;  // The board theme asset.

class Game_Events {
  public:
    Game_Events() = delete;

    using NumberUsage = std::array<int, 10>;  // Index = digit; the board's live usage table.

    static inline engine::Event<int> On_Update_Cell_Number{"Game_Events.On_Update_Cell_Number"};
    static inline engine::Event<int> On_Cell_Selected{"Game_Events.On_Cell_Selected"};  // -1: none.
    static inline engine::Event<int> On_Cell_Changed{"Game_Events.On_Cell_Changed"};
    static inline engine::Event<> On_Wrong_Number{"Game_Events.On_Wrong_Number"};
    static inline engine::Event<int> On_Right_Number{"Game_Events.On_Right_Number"};
    static inline engine::Event<> On_GameOver{"Game_Events.On_GameOver"};
    static inline engine::Event<bool> On_Note_Active{"Game_Events.On_Note_Active"};
    // Cell index and the note digit toggled; 0 when all notes of the cell were cleared.
    static inline engine::Event<int, int> On_Notes_Change{"Game_Events.On_Notes_Change"};
    static inline engine::Event<> On_Clear_Number{"Game_Events.On_Clear_Number"};
    static inline engine::Event<> On_Board_Complete{"Game_Events.On_Board_Complete"};
    static inline engine::Event<> On_Check_Board_Complete{"Game_Events.On_Check_Board_Complete"};
    static inline engine::Event<int> On_Give_Hint{"Game_Events.On_Give_Hint"};  // 0: a free assist.
    static inline engine::Event<> On_Give_Hint_After_Ad{"Game_Events.On_Give_Hint_After_Ad"};
    static inline engine::Event<InputModeMgr::Mode, int> On_Input_Mode_Change{
        "Game_Events.On_Input_Mode_Change"};
    static inline engine::Event<const NumberUsage&> On_NumberUsage_Change{
        "Game_Events.On_NumberUsage_Change"};
    static inline engine::Event<const Theme&> On_Theme_Change{"Game_Events.On_Theme_Change"};
    // The new gem balance, raised by UserMgr::SetGems after storing it.
    static inline engine::Event<int> On_Gems_Change{"Game_Events.On_Gems_Change"};
    static inline engine::Event<bool> On_ConfirmationPanel_Result{"Game_Events.On_ConfirmationPanel_Result"};
    static inline engine::Event<> On_AutoComplete_Ready{"Game_Events.On_AutoComplete_Ready"};
    static inline engine::Event<> On_AutoComplete_Start{"Game_Events.On_AutoComplete_Start"};

    static void Update_Cell_Number_Method(int number) { On_Update_Cell_Number.Raise(number); }
    static void Cell_Selected_Method(int cellIndex) { On_Cell_Selected.Raise(cellIndex); }
    static void Cell_Changed_Method(int cellIndex) { On_Cell_Changed.Raise(cellIndex); }
    static void On_Wrong_Number_Method() { On_Wrong_Number.Raise(); }
    static void On_Right_Number_Method(int cellIndex) { On_Right_Number.Raise(cellIndex); }
    static void On_GameOver_Method() { On_GameOver.Raise(); }
    static void On_Note_Active_Method(bool active) { On_Note_Active.Raise(active); }
    static void On_Notes_Change_Method(int cellIndex, int value) { On_Notes_Change.Raise(cellIndex, value); }
    static void On_Clear_Number_Method() { On_Clear_Number.Raise(); }
    static void On_Board_Complete_Method() { On_Board_Complete.Raise(); }
    static void On_Check_Board_Complete_Method() { On_Check_Board_Complete.Raise(); }
    static void On_Give_Hint_Method(int hintPrice) { On_Give_Hint.Raise(hintPrice); }
    static void On_Give_Hint_After_Ad_Method() { On_Give_Hint_After_Ad.Raise(); }
    static void On_Input_Mode_Change_Method(InputModeMgr::Mode inputMode, int number) {
        On_Input_Mode_Change.Raise(inputMode, number);
    }
    static void On_NumberUsage_Change_Method(const NumberUsage& numberUsage) {
        On_NumberUsage_Change.Raise(numberUsage);
    }
    static void On_Theme_Change_Method(const Theme& theme) { On_Theme_Change.Raise(theme); }
    static void On_Gems_Change_Method(int coins) { On_Gems_Change.Raise(coins); }
    static void On_ConfirmationPanel_Result_Method(bool result) { On_ConfirmationPanel_Result.Raise(result); }
    static void On_AutoComplete_Ready_Method() { On_AutoComplete_Ready.Raise(); }
    static void On_AutoComplete_Start_Method() { On_AutoComplete_Start.Raise(); }

    // Drops every listener of every event (tests that run several boards in one process).
    static void ClearAllForTest();
};
