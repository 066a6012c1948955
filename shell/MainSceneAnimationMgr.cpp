// The menu background's little scenes.
#include "shell/MainSceneAnimationMgr.h"

#include <vector>

#include "core/Tavrin.h"
#include "engine/Object.h"
#include "map/BoatAnimator.h"
#include "platform/Format.h"
#include "platform/Random.h"

namespace {
// Picks one of six background scenes at start and plays it once. PlayCase turns the drawn number
// into a scene; the boat crossing, arriving and leaving go through MoveRandomBoat, which takes a
// boat from RandomBoat and hands its path, duration and delay to BoatAnimator. The scenes share
// the waypoints, and number 2 is the mooring, where an arrival ends and a departure begins.
constexpr float kForward = 1.0f;  // Every scene moves left to right.
}

void MainSceneAnimationMgr::Start() {
    // The upper bound is exclusive, so the draw gives 0 to 5; 5 lands in the default branch, the
    // empty scene.
    PlayCase(platform::Random::Range(0, CASE_COUNT));
}

engine::RectTransform* MainSceneAnimationMgr::RandomBoat() const {
    std::vector<engine::RectTransform*> boats;
    for (const auto* handle : {&blueBoat, &greenBoat, &orangeBoat}) {
        if (engine::RectTransform* boat = handle->Get())
            boats.push_back(boat);
    }
    // Must come before the draw, since an empty list has no valid index; callers skip their scene
    // on null.
    if (boats.empty()) {
        Tavrin::LogD(TAG, "No hay botes asignados para animar.");
        return nullptr;
    }
    return boats[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(boats.size())))];
}

void MainSceneAnimationMgr::MoveRandomBoat(int from, int to) {
    engine::RectTransform* boat = RandomBoat();
    if (boat == nullptr)
        return;
    BoatAnimator::PlayMovement(boat, waypoints[from], waypoints[to],
                               platform::Random::Range(durationRange.min, durationRange.max),
                               platform::Random::Range(delayRange.min, delayRange.max), kForward);
}

void MainSceneAnimationMgr::PlayCase(int animationCase) {
    Tavrin::LogD(TAG, platform::Format("Animación de menú seleccionada: {0}", animationCase));
    switch (animationCase) {
        case 0:  // A boat crossing.
            MoveRandomBoat(1, 3);
            break;
        case 1:  // A boat arriving.
            MoveRandomBoat(0, 2);
            break;
        case 2:  // A boat leaving.
            MoveRandomBoat(2, 3);
            break;
        case 3:  // The ship crossing, slower.
            // With the default range of 30 to 60, the factor 1.4 gives 42 to 84; the delay is
            // zero.
            BoatAnimator::PlayMovement(
                ship.Get(), waypoints[4], waypoints[5],
                platform::Random::Range(durationRange.min, durationRange.max) * SHIP_DURATION_FACTOR, 0.0f,
                kForward);
            break;
        case 4:  // A boat moored.
            if (engine::RectTransform* boat = RandomBoat()) {
                boat->GetObject()->SetActive(true);
                boat->SetAnchoredPosition(waypoints[2]);
            }
            break;
        default:  // Nothing.
            break;
    }
}
