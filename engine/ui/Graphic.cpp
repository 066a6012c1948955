// Graphics: the effective colour through tints and canvas groups.
#include "engine/ui/Graphic.h"

#include "engine/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Color Graphic::EffectiveColor() const {
    Color c = color_ * tint_;
    c.a *= CanvasGroup::EffectiveAlpha(GetObject());
    return c;
}

RectTransform* Graphic::GetRectTransform() const {
    return GetComponent<RectTransform>();
}

}  // namespace engine
