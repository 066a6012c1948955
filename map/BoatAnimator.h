// Moves a picture across the level map's or the menu's background: shown, placed, mirrored to face its
// direction, then eased to its end. Holds no state; the movement is a tween on the picture.
#pragma once

#include "engine/ui/RectTransform.h"
#include "engine/ui/Vector2.h"

class BoatAnimator {
  public:
    BoatAnimator() = delete;

    // Without rt logs an error and does nothing. Else shows rt's object at startPos (anchored position),
    // mirrors it horizontally when directionX is negative, and after delay seconds moves it to endPos over
    // duration seconds with an ease-out cubic; the end is only logged.
    static void PlayMovement(engine::RectTransform* rt, engine::Vector2 startPos, engine::Vector2 endPos,
                             float duration, float delay, float directionX);
};
