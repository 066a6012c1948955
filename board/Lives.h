// The board's lives. For now the number a level starts with, which new board files are written with, and
// the counter the final result of a finished game reads; losing lives, game over and the star recovery
// come with the board.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

class Lives : public engine::Component {
  public:
    static constexpr int TOTAL_LIVES = 3;

    // The board scene's lives while that scene is loaded; nullptr otherwise.
    static Lives* Instance() { return instance.Get(); }
    // The lives left on the current board; throws std::logic_error when no board is loaded.
    static int GetCurrentLives();

    int lives = TOTAL_LIVES;  // Lives left.

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    static inline engine::Handle<Lives> instance;  // Empty once the board is gone.
};
