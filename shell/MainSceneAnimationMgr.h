// The main menu's decorative background: at start one of six little scenes is drawn (a boat crossing,
// arriving, leaving, the ship crossing, a boat moored, or nothing) and played once. Holds UI state only.
#pragma once

#include <array>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Vector2.h"

class MainSceneAnimationMgr : public engine::Component {
  public:
    static constexpr const char* TAG = "kvx.main_anim";
    static constexpr int CASE_COUNT = 6;
    static constexpr float SHIP_DURATION_FACTOR = 1.4f;

    struct Range {
        float min = 0.0f;
        float max = 0.0f;
    };

    // Plays one case (0 to 5); Start draws it uniformly.
    void PlayCase(int animationCase);

    engine::Handle<engine::RectTransform> blueBoat;
    engine::Handle<engine::RectTransform> greenBoat;
    engine::Handle<engine::RectTransform> orangeBoat;
    engine::Handle<engine::RectTransform> ship;
    std::array<engine::Vector2, 6> waypoints{};  // Anchored positions.
    Range delayRange{0.0f, 2.0f};
    Range durationRange{30.0f, 60.0f};

  protected:
    void Start() override;

  private:
    engine::RectTransform* RandomBoat() const;  // Among the boats that are set; null when none is.
    void MoveRandomBoat(int from, int to);
};
