// The base of what a user-interface object shows (images, texts): a colour, whether it catches presses,
// and the tint a selectable lays over it. The UI painter (engine/render) draws it in its effective colour.
#pragma once

#include "engine/Component.h"
#include "engine/ui/Color.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
  public:
    Color GetColor() const { return color_; }
    virtual void SetColor(Color color) { color_ = color; }  // Game code and colour tweens, at any time.
    float Alpha() const { return color_.a; }
    void SetAlpha(float alpha) { SetColor(color_.WithAlpha(alpha)); }

    // Whether presses stop here (the hit test of the event system); on by default.
    bool IsRaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    // The colour block tint of the selectable this graphic belongs to; white by default.
    Color TintColor() const { return tint_; }
    void SetTintColor(Color tint) { tint_ = tint; }

    // What would be drawn: colour × tint, with the alpha scaled by the canvas groups above.
    Color EffectiveColor() const;

    RectTransform* GetRectTransform() const;

  private:
    Color color_ = Color::White();
    Color tint_ = Color::White();
    bool raycastTarget_ = true;
};

}  // namespace engine
