// Fits its rectangle to the screen's safe area (notches, rounded corners) and follows rotations and
// split screens. Holds UI state only.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Vector2.h"

class Safe_Area : public engine::Component {
  public:
    // Pixels between the safe area's top edge and the top of the screen (the banner space reads it).
    float GetUnsafePixelsBottom() const;

    bool IsApplied() const { return applied; }
    engine::Vector2 MinAnchor() const { return min_anchor; }
    engine::Vector2 MaxAnchor() const { return max_anchor; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    static bool IsScreenReady();
    void Apply();
    engine::Routine RetryUntilReady();

    engine::Handle<engine::RectTransform> rect_transform;
    engine::ScreenRect safe_area;
    engine::Vector2 min_anchor{0.0f, 0.0f};
    engine::Vector2 max_anchor{1.0f, 1.0f};
    engine::Vector2 last_screen_size;
    engine::ScreenRect last_safe_area;
    bool applied = false;
    engine::RoutineHandle retry;
};
