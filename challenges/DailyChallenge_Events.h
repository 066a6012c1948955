// The daily-challenge history's static event hub: a month cell of the history was tapped.
#pragma once

#include "engine/Event.h"

class DailyChallenge_Events {
  public:
    DailyChallenge_Events() = delete;

    static inline engine::Event<int, int> On_TrophyButton_OnClick{
        "DailyChallenge_Events.On_TrophyButton_OnClick"};

    // Raises the event with the month; nothing happens without subscribers.
    static void TrophyButton_OnClick_Method(int year, int month112) {
        On_TrophyButton_OnClick.Raise(year, month112);
    }
};
