// A surface of user-interface objects drawn over the screen. A root canvas (no canvas above it) sizes its
// rectangle to the screen divided by its scale (from a canvas scaler on the object, else 1), so its world
// units are screen pixels with the origin at the bottom left.
//
// The UI frame pass (a frame system after the tweens) brings every root canvas up to date each frame:
// the root rectangles follow the screen, size changes are told, and layouts whose children changed are
// rebuilt. ForceUpdateCanvases does the same at once.
#pragma once

#include <vector>

#include "engine/Component.h"

namespace engine {

class Canvas : public Component {
  public:
    static constexpr int kFrameSystemOrder = 20;  // After the tweens and delayed calls (10).

    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }  // Higher draws on top.

    bool IsRootCanvas() const;
    Canvas* RootCanvas();       // The topmost canvas at or above this one.
    float ScaleFactor() const;  // For a root canvas: the scaler's factor for the screen, else 1.

    // Active and enabled root canvases, bottom first (sorting order, then tree order).
    static std::vector<Canvas*> RootCanvases();
    // The same into roots (cleared first), walking the tree in place: for the per-frame and per-press
    // passes, which keep their list.
    static void GatherRootCanvases(std::vector<Canvas*>& roots);
    static void ForceUpdateCanvases();

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    void FitRootToScreen();

    int sortingOrder_ = 0;
};

}  // namespace engine
