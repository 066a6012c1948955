// The static hub through which the board's parts talk, and the news from outside the board they follow.
// For now the events raised from outside the board: the gem balance and the confirmation dialog's answer;
// the board's own events come with the board.
#pragma once

#include "engine/Event.h"

class Game_Events {
  public:
    Game_Events() = delete;

    // The new gem balance, raised by UserMgr::SetGems after storing it.
    static inline engine::Event<int> On_Gems_Change{"Game_Events.On_Gems_Change"};
    static void On_Gems_Change_Method(int coins) { On_Gems_Change.Raise(coins); }

    // The confirmation dialog's answer: true for yes.
    static inline engine::Event<bool> On_ConfirmationPanel_Result{"Game_Events.On_ConfirmationPanel_Result"};
    static void On_ConfirmationPanel_Result_Method(bool result) { On_ConfirmationPanel_Result.Raise(result); }
};
