// The band of clouds over the level map's top edge: moved to the top of the allowed area each time the
// scroll limit changes, drawn above the pages, and publishing its edges so that decorations under it can
// hide. The edges are shared by the whole run; the component holds UI state only.
#pragma once

#include <limits>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

class ScrollLimiter;

class CloudLayerController : public engine::Component {
  public:
    static constexpr float CLEARED_EDGE = std::numeric_limits<float>::max();
    static constexpr float LOW_LEVEL_MAX_Y = 29500.0f;  // The cap while no master level is completed.
    static constexpr int LOW_LEVEL_MAX_COMPLETED = 400;
    static constexpr float BAND_OFFSET = 0.9f;  // Of the layer's height, kept below the limit's top.

    // Set in the scene.
    std::vector<engine::Handle<engine::Object>> cloudGroups;

    // Edges in the content's anchored coordinates and in world coordinates; the largest float when clear.
    static bool HasActiveCloudBounds() { return hasActiveCloudBounds; }
    static float CloudBottomEdgeY() { return cloudBottomEdgeY; }
    static float CloudTopEdgeY() { return cloudTopEdgeY; }
    static float CloudBottomEdgeWorldY() { return cloudBottomEdgeWorldY; }
    static float CloudTopEdgeWorldY() { return cloudTopEdgeWorldY; }
    static void SetHasActiveCloudBounds(bool value) { hasActiveCloudBounds = value; }
    static void SetCloudBottomEdgeY(float value) { cloudBottomEdgeY = value; }
    static void SetCloudTopEdgeY(float value) { cloudTopEdgeY = value; }
    static void SetCloudBottomEdgeWorldY(float value) { cloudBottomEdgeWorldY = value; }
    static void SetCloudTopEdgeWorldY(float value) { cloudTopEdgeWorldY = value; }

    static inline engine::Event<> OnCloudBoundsChanged{"CloudLayerController.OnCloudBoundsChanged"};

    void OnNewLimitY();  // The limiter's event: places the band.
    void SetCloudVisibility(bool visible);
    void UpdateCloudBounds();
    // Raises OnCloudBoundsChanged unless the bounds were clear already.
    static void ClearCloudBounds();

    // A fresh launch: no band, nothing raised (tests run many launches in one process).
    static void ResetForTest();

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void MoveToTop();  // Drawn over the content's pages.

    engine::Handle<engine::RectTransform> cloudLayer;
    engine::Handle<ScrollLimiter> scrollLimiter;
    std::vector<engine::Handle<engine::Image>> cloudImages;
    engine::EventToken limitToken;

    static inline bool hasActiveCloudBounds = false;
    static inline float cloudBottomEdgeY = CLEARED_EDGE;
    static inline float cloudTopEdgeY = CLEARED_EDGE;
    static inline float cloudBottomEdgeWorldY = CLEARED_EDGE;
    static inline float cloudTopEdgeWorldY = CLEARED_EDGE;
};
