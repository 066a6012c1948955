// The cloud band of the level map.
#include "map/CloudLayerController.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/RunState.h"
#include "core/Tavrin.h"
#include "map/ScrollLimiter.h"
#include "progress/UserMgr.h"

namespace {
// Places the cloud band at the edge of the allowed map area and publishes where it lies. Each
// OnNewLimitY event leads to a new position, then MoveToTop, UpdateCloudBounds and last
// SetCloudVisibility(true). The edges are static, so listeners to OnCloudBoundsChanged read them
// without a pointer to the band. Hiding the band also clears the edges, but showing it does not
// compute them.
constexpr const char* kTag = "CloudLayer";
// Hands ResetForTest to RunState during static initialization; the constant exists for that side
// effect.
const bool kRunStateRegistered = RunState::Register(&CloudLayerController::ResetForTest);
}  // namespace

void CloudLayerController::Awake() {
    cloudLayer = GetComponent<engine::RectTransform>();
    scrollLimiter = GetComponentInParent<ScrollLimiter>();
    cloudImages.clear();
    for (engine::Image* image : GetObject()->GetComponentsInChildren<engine::Image>(true))
        cloudImages.emplace_back(image);
    if (!cloudLayer || !scrollLimiter || cloudImages.empty()) {
        Tavrin::LogE(kTag, "CloudLayerController: faltan referencias requeridas.");
        SetEnabled(false);
    }
}

void CloudLayerController::Start() {
    // Hidden until a limit event gives the band a place.
    SetCloudVisibility(false);
}

void CloudLayerController::OnEnable() {
    // Removing the former token first keeps a single subscription if OnEnable runs twice.
    ScrollLimiter::OnNewLimitY.Remove(limitToken);
    limitToken = ScrollLimiter::OnNewLimitY.Add([this] { OnNewLimitY(); }, this);
}

void CloudLayerController::OnDisable() {
    ScrollLimiter::OnNewLimitY.Remove(limitToken);
    limitToken = {};
}

void CloudLayerController::OnNewLimitY() {
    engine::RectTransform* layer = cloudLayer.Get();
    ScrollLimiter* limiter = scrollLimiter.Get();
    if (layer == nullptr || limiter == nullptr || limiter->Content() == nullptr)
        return;
    engine::RectTransform* viewport = limiter->Scroll() != nullptr ? limiter->Scroll()->Viewport() : nullptr;
    const float viewportHeight = viewport != nullptr ? viewport->Height() : 0.0f;
    // With a viewport of 2000, a limit of -20000 and a layer 1000 high, y is 22000 - 900 = 21100.
    float y = (viewportHeight - limiter->ScrollLimitY()) - BAND_OFFSET * layer->Height();
    if (y > LOW_LEVEL_MAX_Y && UserMgr::GetMaxLevelCompleted() < LOW_LEVEL_MAX_COMPLETED) {
        const float computed = y;
        y = LOW_LEVEL_MAX_Y;
        Tavrin::LogD(kTag, fmt::format("Nivel <401, se aplicó límite Y=29500 (pos={0})", computed));
    }
    // Caps y so that the layer stays within the content's height; the inner max makes the cap 0,
    // not negative, when the layer is the taller one.
    y = std::min(y, std::max(0.0f, limiter->Content()->Height() - layer->Height()));
    layer->SetAnchoredPosition({0.0f, y});
    MoveToTop();
    UpdateCloudBounds();
    SetCloudVisibility(true);
    Tavrin::LogD(kTag, fmt::format("Cloud position at {0}", y));
}

void CloudLayerController::MoveToTop() {
    engine::Object* layer = GetObject();
    engine::Object* parent = layer->Parent();
    if (parent != nullptr && layer->SiblingIndex() + 1 != parent->Children().size())
        layer->SetAsLastSibling();
}

void CloudLayerController::UpdateCloudBounds() {
    engine::RectTransform* layer = cloudLayer.Get();
    if (layer == nullptr)
        return;
    const float a = layer->AnchoredPosition().y;
    const float p = layer->Pivot().y;
    const float h = layer->Height();
    // With a = 1000, p = 0.5 and h = 400 the edges are 800 and 1200.
    cloudBottomEdgeY = a - p * h;
    cloudTopEdgeY = cloudBottomEdgeY + h;
    cloudBottomEdgeWorldY = layer->TransformPoint({0.0f, -p * h}).y;
    cloudTopEdgeWorldY = layer->TransformPoint({0.0f, (1.0f - p) * h}).y;
    hasActiveCloudBounds = true;
    // Raised only after the four edges and the flag agree, since listeners read them in their
    // handlers.
    OnCloudBoundsChanged.Raise();
}

void CloudLayerController::ClearCloudBounds() {
    // Must be read before the fields below are overwritten.
    const bool alreadyClear = !hasActiveCloudBounds && cloudBottomEdgeY == CLEARED_EDGE;
    cloudBottomEdgeY = CLEARED_EDGE;
    cloudTopEdgeY = CLEARED_EDGE;
    cloudBottomEdgeWorldY = CLEARED_EDGE;
    cloudTopEdgeWorldY = CLEARED_EDGE;
    hasActiveCloudBounds = false;
    if (!alreadyClear)
        OnCloudBoundsChanged.Raise();
}

void CloudLayerController::SetCloudVisibility(bool visible) {
    if (!cloudGroups.empty()) {
        for (const engine::Handle<engine::Object>& group : cloudGroups) {
            if (engine::Object* g = group.Get())
                g->SetActive(visible);
        }
        MoveToTop();
    }
    if (!visible)
        ClearCloudBounds();
}

void CloudLayerController::ResetForTest() {
    hasActiveCloudBounds = false;
    cloudBottomEdgeY = CLEARED_EDGE;
    cloudTopEdgeY = CLEARED_EDGE;
    cloudBottomEdgeWorldY = CLEARED_EDGE;
    cloudTopEdgeWorldY = CLEARED_EDGE;
}
