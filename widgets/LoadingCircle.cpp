// The spinner.
#include "widgets/LoadingCircle.h"

#include "engine/Time.h"

// Caches the two parts, then adds to the rotation each frame by elapsed time, so speed doesn't
// depend on frame rate; a hidden picture keeps its angle.
void LoadingCircle::Awake() {
    rectComponent = GetComponent<engine::RectTransform>();
    imageComponent = GetComponent<engine::Image>();
}

void LoadingCircle::Update() {
    engine::Image* image = imageComponent.Get();
    engine::RectTransform* rect = rectComponent.Get();
    if (image == nullptr || rect == nullptr || !image->IsActiveAndEnabled())
        return;
    rect->SetLocalRotationZ(rect->LocalRotationZ() + rotateSpeed * engine::Time::DeltaTime());
}
