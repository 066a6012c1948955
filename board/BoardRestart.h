// What a restarted or next board resets besides its cells: the lives and the play clock. One place, so the
// win dialog and the pause panel reset the same things.
#pragma once

#include "board/Lives.h"
#include "board/Timer.h"

namespace BoardRestart {

// Full lives and the clock at 0 on the board scene's lives and clock, when they exist.
inline void ResetLivesAndClock() {
    if (Lives* lives = Lives::Instance())
        lives->Reset_Lives();
    if (Timer* timer = Timer::Instance())
        timer->Reset_Clock();
}

}  // namespace BoardRestart
