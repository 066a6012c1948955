// Blends a server picture into a new one: a hidden overlay layer over the object's own image loads the new
// picture through its own WebImageHelper, and once it has loaded the two layers cross-fade and swap roles.
// The old picture stays when the new one fails or does not load in time. UI state only; main thread.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "online/WebImageHelper.h"

class WebImageCrossFade : public engine::Component {
  public:
    static constexpr const char* OVERLAY_NAME = "CrossFadeOverlay";

    float fadeDuration = 0.22f;       // Seconds of the blend, unscaled.
    float loadTimeoutSeconds = 8.0f;  // Unscaled seconds the new picture may take to load.

    // Show a new picture and blend to it; an empty primary is ignored. While the component is inactive
    // the last request is kept and carried out when it is enabled again.
    void SetFileNameWithFallback(const std::string& primary, const std::string& fallback);

    bool IsShowingA() const { return showA; }
    bool IsTransitionRunning() const { return transitionRoutine.IsRunning(); }

    engine::Handle<engine::Image> imageA;
    engine::Handle<WebImageHelper> helperA;
    engine::Handle<engine::Image> imageB;
    engine::Handle<WebImageHelper> helperB;

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    bool SetUp();  // True once both layers exist.
    engine::Routine WaitAndFade(int id, engine::Handle<engine::Image> target,
                                engine::Handle<WebImageHelper> helper, engine::Handle<engine::Image> current);

    bool showA = true;
    bool setUp_ = false;
    int requestId = 0;
    engine::RoutineHandle transitionRoutine;
    std::optional<std::pair<std::string, std::string>> pending;  // pendingPrimary, pendingFallback.
};
