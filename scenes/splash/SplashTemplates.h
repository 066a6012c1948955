// The splash scene's templates.
#pragma once

#include <functional>

#include "engine/Object.h"
#include "engine/ui/UiBuilder.h"

namespace scenes {

// The terms gate: the terms' summary, the links and the accept button ("AcceptButton"); starts hidden.
engine::Object* BuildTermsGatePanel(engine::UiNode& parent, std::function<void()> onAccept);

}  // namespace scenes
