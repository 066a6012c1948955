// Keeps the level map from scrolling far past the highest level open to the player: a lower bound for the
// scroll content's vertical anchored position, recomputed when the pages report where the highest playable
// button (or the map's visual end) lies, and enforced late in every frame. The reported values are shared
// by the whole run and outlive scene changes; the component holds only the computed limit (UI state).
#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

class ScrollLimiter : public engine::Component {
  public:
    static constexpr float SCROLL_MARGIN = 300.0f;
    static constexpr float LOW_LEVEL_LIMIT_Y = -27500.0f;  // The floor while no master level is open.
    static constexpr int LOW_LEVEL_MAX_UNLOCKED = 400;

    // Shared by every limiter of the run.
    static inline bool pendingLimit = false;
    static inline float maxUnlockedLevelY = -1.0f;
    static inline bool hasVisualEndLimit = false;
    static inline int visualEndSourceMapID = -1;
    static inline int visualEndLevelID = -1;
    static inline float visualEndLevelY = -1.0f;
    static inline bool limitIsOn = false;

    // Raised after each computation of the limit.
    using NewLimitY = engine::Event<>;
    static inline NewLimitY OnNewLimitY{"ScrollLimiter.OnNewLimitY"};
    static void OnNewLimitY_Method() { OnNewLimitY.Raise(); }

    // From the pages: the highest playable button's Y within its page (the level is only logged).
    static void SetMaxUnlockedLevelData(int levelID, float y);
    // From the page of the last map level: the limit follows its top buttons instead.
    static void SetVisualEndLimitData(int sourceMapID, int levelID, float y);
    // Clears the visual end only when sourceMapID set it.
    static void ClearVisualEndLimitData(int sourceMapID);

    void ForceRecalculateLimit();  // Now, dropping any pending request.
    void SetScrollLimit();         // The computation; nothing while not initialised.

    float MapHeight() const { return mapHeight; }
    float ScrollLimitY() const { return scrollLimitY; }
    int VisibleMaps() const { return visibleFullMaps; }
    engine::RectTransform* Content() const { return content.Get(); }
    engine::ScrollRect* Scroll() const { return scrollRect.Get(); }

    // A fresh launch: the initial shared values (tests run many launches in one process).
    static void ResetForTest();

  protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

  private:
    engine::Handle<engine::ScrollRect> scrollRect;
    engine::Handle<engine::RectTransform> content;
    bool initialized = false;
    float scrollLimitY = 0.0f;
    float mapHeight = 2536.0f;  // One page, until the first computation.
    int visibleFullMaps = 0;
};
