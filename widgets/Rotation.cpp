// The turning body.
#include "widgets/Rotation.h"

#include "engine/Time.h"

// Adds speed times frame time to the angle on each update, so the turning rate doesn't depend on
// the frame rate.
void Rotation::Awake() {
    body = GetComponent<engine::RectTransform>();
}

void Rotation::Update() {
    if (engine::RectTransform* rect = body.Get())
        rect->SetLocalRotationZ(rect->LocalRotationZ() + rotationspeed * engine::Time::DeltaTime());
}
