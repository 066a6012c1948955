// Showing an object in prerelease builds only.
#include "shell/BetaOnlyObject.h"

#include "core/Tavrin.h"
#include "engine/Object.h"

void BetaOnlyObject::Awake() {
    GetObject()->SetActive(Tavrin::IsPrereleaseBuild());
}
