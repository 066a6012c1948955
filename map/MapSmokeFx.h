// Hides smoke effects while an overlay panel is open and, on the daily-challenge month map, where they
// would show under the status bar. The count of open panels is shared by every effect and kept by one
// class-wide listener, so it moves once per announcement however many effects exist. UI state only.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

class MapSmokeFx : public engine::Component {
  public:
    static constexpr const char* STATUS_BAR_NAME = "StatusBar";

    // Set in the scene.
    std::vector<engine::Handle<engine::Object>> fxRoots;

    static inline int blockers = 0;  // Open overlay panels; never below 0.

    // An overlay panel opened or closed: the count moves once, then every enabled effect applies it.
    static void OnPanelToggled(bool opened);
    void ApplyVisibility();
    bool ShouldHideByStatusBar(engine::RectTransform* smokeTransform);
    engine::RectTransform* GetStatusBarRect();

    bool IsDailyChallengeSmoke() const { return isDailyChallengeSmoke; }

    // Starts the class-wide listener (at start-up, and at the latest when the first effect wakes).
    static void EnsureListening();
    // A fresh launch: no panel counted, no effect, no listener (tests run many launches in one process).
    static void ResetForTest();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    bool isDailyChallengeSmoke = false;
    engine::Handle<engine::RectTransform> statusBarRect;
    engine::Handle<engine::Canvas> rootCanvas;

    static inline std::vector<engine::Handle<MapSmokeFx>> enabledEffects;
};
