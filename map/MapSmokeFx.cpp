// Smoke effects hidden under overlay panels and the month map's status bar.
#include "map/MapSmokeFx.h"

#include <algorithm>

#include "core/RunState.h"
#include "engine/StartupHooks.h"
#include "map/MapDCController.h"
#include "widgets/UiOverlayEvents.h"

namespace {

// Shows or hides smoke roots by two conditions: the shared count of open panels and, for effects
// under a MapDCController, the position of the status bar. A panel event moves the count and
// reapplies visibility to the effects in enabledEffects. OnEnable joins that list and applies at
// once, so smoke that appears under an open panel starts hidden. Daily-challenge effects also
// check again on each update, because the bar can change without a panel event.
engine::EventToken listenToken;

engine::StartupHook listenHook(engine::StartupPhase::BeforeFirstScene, 40, "MapSmokeFx",
                               [] { MapSmokeFx::EnsureListening(); });
const bool kRunStateRegistered = RunState::Register(&MapSmokeFx::ResetForTest);

}  // namespace

void MapSmokeFx::EnsureListening() {
    // Called at start-up and from each Awake; a second listener would count every panel twice.
    if (listenToken.IsValid())
        return;
    // Kept for the whole run: a panel that opens while no smoke exists must still count when smoke
    // appears before it closes.
    listenToken = UiOverlayEvents::OnPanelVisibilityChanged.Add([](bool opened) { OnPanelToggled(opened); });
}

void MapSmokeFx::ResetForTest() {
    UiOverlayEvents::OnPanelVisibilityChanged.Remove(listenToken);
    // An invalid token lets EnsureListening add the listener again.
    listenToken = {};
    blockers = 0;
    enabledEffects.clear();
}

void MapSmokeFx::OnPanelToggled(bool opened) {
    // A close without a counted open stays at 0. At -1, the next open would only bring the count
    // to 0 and leave the smoke showing.
    blockers = opened ? blockers + 1 : std::max(0, blockers - 1);
    // Iterates over a copy, since toggling a root can enable or disable effects inside it, and
    // that edits the shared list.
    const std::vector<engine::Handle<MapSmokeFx>> effects = enabledEffects;
    for (const engine::Handle<MapSmokeFx>& effect : effects) {
        if (MapSmokeFx* fx = effect.Get())
            fx->ApplyVisibility();
    }
}

void MapSmokeFx::Awake() {
    EnsureListening();
    if (engine::Canvas* canvas = GetComponentInParent<engine::Canvas>())
        rootCanvas = canvas->RootCanvas();
    isDailyChallengeSmoke = GetComponentInParent<MapDCController>() != nullptr;
}

void MapSmokeFx::OnEnable() {
    // Removing its own handle first keeps an effect from being listed twice; handles of destroyed
    // effects go in the same pass.
    std::erase_if(enabledEffects,
                  [this](const engine::Handle<MapSmokeFx>& h) { return !h || h.Get() == this; });
    enabledEffects.emplace_back(this);
    ApplyVisibility();
}

void MapSmokeFx::OnDisable() {
    std::erase_if(enabledEffects,
                  [this](const engine::Handle<MapSmokeFx>& h) { return !h || h.Get() == this; });
}

void MapSmokeFx::Update() {
    if (isDailyChallengeSmoke)
        ApplyVisibility();
}

void MapSmokeFx::ApplyVisibility() {
    for (const engine::Handle<engine::Object>& handle : fxRoots) {
        engine::Object* root = handle.Get();
        if (root == nullptr)
            continue;
        const bool visible =
            blockers == 0 && !ShouldHideByStatusBar(root->GetComponent<engine::RectTransform>());
        // Touches the object only on a change, as this can run every frame.
        if (root->ActiveSelf() != visible)
            root->SetActive(visible);
    }
}

engine::RectTransform* MapSmokeFx::GetStatusBarRect() {
    // The search by name runs only while no bar is cached, and is repeated on the next call if
    // none was found.
    if (!statusBarRect) {
        if (engine::Object* bar = engine::Object::Find(STATUS_BAR_NAME, true))
            statusBarRect = bar->GetComponent<engine::RectTransform>();
    }
    return statusBarRect.Get();
}

bool MapSmokeFx::ShouldHideByStatusBar(engine::RectTransform* smokeTransform) {
    if (!isDailyChallengeSmoke || smokeTransform == nullptr)
        return false;
    engine::RectTransform* bar = GetStatusBarRect();
    if (bar == nullptr || !bar->GetObject()->ActiveInHierarchy())
        return false;
    // Every canvas draws over the screen, so world coordinates are screen pixels (no camera).
    const auto corners = bar->GetWorldCorners();
    const float barBottom = std::min(corners[0].y, corners[3].y);
    // Smoke level with the bar's bottom edge counts as covered: with the edge at 1800, smoke at
    // 1800 or 1850 is hidden and at 1799 is not.
    return barBottom <= smokeTransform->Position().y;
}
