// Keeps a board square: fits the largest square into its parent once it starts and remembers the side,
// so that the next launch shows the square at its size before the layout has run. Holds UI state and
// one stored size.
#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/ui/RectTransform.h"

class SquareFitter : public engine::Component {
  public:
    static constexpr const char* SP_SQUARE_SIZE = "kvx.astsq_001";  // Float: the last side, UI units.

    engine::Handle<engine::RectTransform> parent;  // The rectangle to fit in; its own parent when not set.
    float lastSize = -1.0f;
    engine::Event<> OnReady{"SquareFitter.OnReady"};  // Told once the square has its final size.

    bool IsReady() const { return ready_; }

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Handle<engine::RectTransform> rt;
    bool ready_ = false;
};
