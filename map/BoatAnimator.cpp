// The background pictures' movement.
#include "map/BoatAnimator.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "core/Tavrin.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/anim/Ease.h"
#include "engine/anim/Tweens.h"

namespace {
// Puts a rect transform at its start, turns it to face its direction and tweens it to its end,
// logging the start and the finish. The start position is set at once, so the object already waits
// there during the delay.
constexpr const char* kTag = "kvx.boatanim";

std::string Point(engine::Vector2 p) {
    return fmt::format("({:.2f}, {:.2f})", p.x, p.y);
}
}  // namespace

void BoatAnimator::PlayMovement(engine::RectTransform* rt, engine::Vector2 startPos, engine::Vector2 endPos,
                                float duration, float delay, float directionX) {
    if (rt == nullptr) {
        Tavrin::LogE("kvx.boatanim El RectTransform es null, no puedo animar!");
        return;
    }
    engine::Object* object = rt->GetObject();
    object->SetActive(true);
    rt->SetAnchoredPosition(startPos);
    engine::Vector3 scale = rt->LocalScale();
    // Taking the absolute value first keeps repeated calls from flipping back and forth: a scale
    // of -2 becomes 2 for direction 1 and stays -2 for -1. Zero counts as positive.
    scale.x = directionX < 0 ? -std::fabs(scale.x) : std::fabs(scale.x);
    rt->SetLocalScale(scale);
    Tavrin::LogD(kTag, fmt::format("Moviendo {0} de {1} a {2}, dur {3}, delay {4}", object->Name(),
                                   Point(startPos), Point(endPos), duration, delay));
    // The callback runs later, when the object may be gone, so it holds a handle and checks it.
    engine::Handle<engine::Object> moved(object);
    engine::Tweens::AnchorPos(rt, endPos, duration)
        .SetEase(engine::Ease::OutCubic)
        .SetDelay(delay)
        .OnComplete([moved] {
            if (engine::Object* o = moved.Get())
                Tavrin::LogD(kTag, "Animación completada: " + o->Name());
        });
}
