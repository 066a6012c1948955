// The base component: enabled state, routines and the owner's lookups.
#include "engine/Component.h"

#include <typeinfo>

#include "engine/Object.h"
#include "engine/World.h"
#include "platform/TypeNames.h"

namespace engine {

Component::~Component() {
    // Normally stopped at OnDisable or destroy; a component freed without either (an object never woken)
    // has nothing running, and this keeps it so.
    RoutineRunner::StopAllOf(this);
}

Scene* Component::GetScene() const {
    return object_ != nullptr ? object_->GetScene() : nullptr;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    if (object_ != nullptr && !destroyed_)
        World::Sync(*this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && awoken_ && object_ != nullptr && object_->ActiveInHierarchy();
}

std::string Component::TypeName() const {
    return platform::TypeNames::Demangled(typeid(*this));
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return RoutineRunner::Start(this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle handle) {
    RoutineRunner::Stop(handle);
}
void Component::StopAllRoutines() {
    RoutineRunner::StopAllOf(this);
}

}  // namespace engine
