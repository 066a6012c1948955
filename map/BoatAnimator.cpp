// The background pictures' movement.
#include "map/BoatAnimator.h"

#include <cmath>

#include "core/Tavrin.h"
#include "engine/Object.h"
#include "engine/anim/Ease.h"
#include "engine/anim/Tweens.h"

namespace {
constexpr const char* kTag = "BoatAnimator";
}

void BoatAnimator::PlayMovement(engine::RectTransform* rt, engine::Vector2 startPos, engine::Vector2 endPos,
                                float duration, float delay, float directionX) {
    if (rt == nullptr) {
        Tavrin::LogE(kTag, "No RectTransform to move.");
        return;
    }
    rt->GetObject()->SetActive(true);
    rt->SetAnchoredPosition(startPos);
    engine::Vector3 scale = rt->LocalScale();
    scale.x = directionX < 0 ? -std::fabs(scale.x) : std::fabs(scale.x);
    rt->SetLocalScale(scale);
    engine::Tweens::AnchorPos(rt, endPos, duration)
        .SetEase(engine::Ease::OutCubic)
        .SetDelay(delay)
        .OnComplete([] { Tavrin::LogD(kTag, "Movement finished."); });
}
