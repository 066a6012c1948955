// The breathing halo.
#include "widgets/HaloAnimator.h"

#include <cmath>

#include "engine/Time.h"

// Remembers the scale at start, then sets each frame's scale from it, so the breathing never
// accumulates.
void HaloAnimator::Start() {
    rect = GetComponent<engine::RectTransform>();
    if (rect)
        initialScale = rect->LocalScale();
}

void HaloAnimator::Update() {
    engine::RectTransform* rt = rect.Get();
    if (rt == nullptr)
        return;
    rt->SetLocalRotationZ(rt->LocalRotationZ() + rotationSpeed * engine::Time::DeltaTime());
    // Maps the sine to 0 to 1; at time zero it is 0.5, midway between minScale and maxScale.
    const float k = static_cast<float>((std::sin(engine::Time::TimeSinceStart() * scaleSpeed) + 1.0) / 2.0);
    const float factor = minScale + (maxScale - minScale) * k;
    rt->SetLocalScale({initialScale.x * factor, initialScale.y * factor, initialScale.z * factor});
}
