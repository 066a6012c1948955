// The board's play clock. For now only its value, which the final result of a finished game reads; the
// counting, the clock text and the back key come with the board.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

class Timer : public engine::Component {
  public:
    // The board scene's clock while that scene is loaded; nullptr otherwise.
    static Timer* Instance() { return instance.Get(); }

    // Seconds played on the current board; throws std::logic_error when no board clock exists.
    static float GetCurrentTime();
    static int GetTotalSeconds();  // The seconds, fraction dropped.
    // Seconds cut to whole ones; a saved time that is no number gives 0, one beyond an int its limit.
    static int ToWholeSeconds(float seconds);

    float delay_time = 0.0f;  // Seconds played on this board.

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    static inline engine::Handle<Timer> instance;  // Empty once the board is gone.
};
