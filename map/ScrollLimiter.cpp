// The scroll limit of the level map.
#include "map/ScrollLimiter.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/PageMgr.h"
#include "core/RunState.h"
#include "core/Tavrin.h"
#include "progress/UserMgr.h"

namespace {
constexpr const char* kTag = "ScrollLimiter";
// Initialised at program start; the constant exists for the sake of the Register call, which hands
// over the reset of the shared values.
const bool kRunStateRegistered = RunState::Register(&ScrollLimiter::ResetForTest);
}  // namespace

void ScrollLimiter::SetMaxUnlockedLevelData(int levelID, float y) {
    maxUnlockedLevelY = y;
    // Only marks the limit as outdated. Several reports within one frame thus lead to a single
    // computation in Update.
    pendingLimit = true;
    Tavrin::LogD(kTag, fmt::format("maxUnlockedLevel: {0} is now at Y: {1}", levelID, y));
}

void ScrollLimiter::SetVisualEndLimitData(int sourceMapID, int levelID, float y) {
    hasVisualEndLimit = true;
    visualEndSourceMapID = sourceMapID;
    visualEndLevelID = levelID;
    visualEndLevelY = y;
    pendingLimit = true;
    Tavrin::LogD(kTag,
                 fmt::format("VisualEndLimit set by map {0}: level={1}, y={2}", sourceMapID, levelID, y));
}

void ScrollLimiter::ClearVisualEndLimitData(int sourceMapID) {
    // Pages come and go in no fixed order: when the page of map 3 is disabled, an end set by map
    // 15 must survive.
    if (!hasVisualEndLimit || visualEndSourceMapID != sourceMapID)
        return;
    hasVisualEndLimit = false;
    visualEndSourceMapID = -1;
    visualEndLevelID = -1;
    visualEndLevelY = -1.0f;
    pendingLimit = true;
    Tavrin::LogD(kTag, fmt::format("VisualEndLimit cleared by map {0}", sourceMapID));
}

void ScrollLimiter::ResetForTest() {
    pendingLimit = false;
    maxUnlockedLevelY = -1.0f;
    hasVisualEndLimit = false;
    visualEndSourceMapID = -1;
    visualEndLevelID = -1;
    visualEndLevelY = -1.0f;
    limitIsOn = false;
}

void ScrollLimiter::Awake() {
    scrollRect = GetComponent<engine::ScrollRect>();
    content = scrollRect ? scrollRect->Content() : nullptr;
    initialized = scrollRect && content;
    if (!initialized)
        Tavrin::LogE(kTag, "ScrollLimiter not properly configured, disabling it");
}

void ScrollLimiter::ForceRecalculateLimit() {
    if (!initialized)
        return;
    SetScrollLimit();
    pendingLimit = false;
    Tavrin::LogD(kTag, "ForceRecalculateLimit() ejecutado manualmente");
}

// Example without a visual end: 15 maps of 2536 make a content height of 38040, and the viewport
// is 2000 high. With level 450 unlocked, 35 levels to a map and y = 1000, there are 449 / 35 = 12
// full maps, and the limit is -(1000 + 12 * 2536 + 300) = -31732, which is above the lowest
// possible -36040.
void ScrollLimiter::SetScrollLimit() {
    engine::ScrollRect* scroll = scrollRect.Get();
    engine::RectTransform* contentRect = content.Get();
    if (!initialized || scroll == nullptr || contentRect == nullptr)
        return;
    const int totalLevels = PageMgr::GetTotalLevels();
    const int unlocked = std::min(UserMgr::GetMaxLevelUnlocked(), totalLevels);
    int targetLevel = unlocked;
    float y = maxUnlockedLevelY;
    if (hasVisualEndLimit) {
        // Level and Y are replaced together, because the Y counts from the bottom of that level's
        // own map.
        targetLevel = std::clamp(visualEndLevelID, 1, std::max(1, totalLevels));
        y = visualEndLevelY;
    }
    const float contentHeight = contentRect->Height();
    const int totalMaps = PageMgr::GetTotalMaps();
    // With no maps the previous height is kept.
    if (totalMaps > 0)
        mapHeight = contentHeight / static_cast<float>(totalMaps);
    // Maps lying wholly below the target: with 35 to a map, level 35 gives 0 and level 36 gives 1.
    visibleFullMaps = std::max(0, targetLevel - 1) / PageMgr::MAX_LEVELS_IN_MAP;

    engine::RectTransform* viewport = scroll->Viewport();
    const float viewportHeight = viewport != nullptr ? viewport->Height() : 0.0f;
    // The content cannot scroll further than its overhang over the viewport, and not at all when
    // it is the shorter one.
    const float lowest = contentHeight < viewportHeight ? 0.0f : -(contentHeight - viewportHeight);
    float limit = std::max(lowest, -(y + mapHeight * static_cast<float>(visibleFullMaps) + SCROLL_MARGIN));
    // Values are negative, so "less than" means scrolled further up the map. With 40 levels
    // unlocked, a limit of -36040 from the visual end becomes -27500, while -3836 stays.
    if (unlocked <= LOW_LEVEL_MAX_UNLOCKED && limit < LOW_LEVEL_LIMIT_Y) {
        limit = LOW_LEVEL_LIMIT_Y;
        Tavrin::LogD(kTag, fmt::format("Nivel <401 → tope aplicado en Y={0}", limit));
    }
    if (limit > 0.0f)
        limit = 0.0f;
    // Stored before the event is raised, so listeners read the new limit.
    scrollLimitY = limit;
    OnNewLimitY_Method();
    Tavrin::LogD(kTag, fmt::format("Limit is at {0}, ", scrollLimitY) +
                           fmt::format("mapHeight={0}, content={1}, ", mapHeight, contentHeight) +
                           fmt::format("lastVisibleButtonY={0}, ", y) +
                           fmt::format("visibleMaps={0}, margin={1}, ", visibleFullMaps, SCROLL_MARGIN) +
                           fmt::format("visualEndLimit={0}", hasVisualEndLimit ? "True" : "False"));
}

void ScrollLimiter::Update() {
    if (initialized && pendingLimit) {
        SetScrollLimit();
        pendingLimit = false;
    }
}

void ScrollLimiter::LateUpdate() {
    engine::RectTransform* contentRect = content.Get();
    engine::ScrollRect* scroll = scrollRect.Get();
    if (!initialized || contentRect == nullptr || scroll == nullptr)
        return;
    const engine::Vector2 position = contentRect->AnchoredPosition();
    // A limit of 0, as before the first computation, enforces nothing.
    if (scrollLimitY < 0.0f && position.y < scrollLimitY) {
        contentRect->SetAnchoredPosition({position.x, scrollLimitY});
        // Ends the remaining scroll movement, which would otherwise push the content past the
        // limit again in the next frame.
        scroll->StopMovement();
        limitIsOn = true;
    } else {
        limitIsOn = false;
    }
}
