// Images: fill clamping and native size.
#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetFillAmount(float amount) {
    if (!(amount > 0.0f))
        amount = 0.0f;  // Also NaN.
    if (amount > 1.0f)
        amount = 1.0f;
    fillAmount_ = amount;
}

void Image::SetNativeSize() {
    RectTransform* rt = GetRectTransform();
    if (rt == nullptr || sprite_.IsEmpty())
        return;
    rt->SetAnchorMax(rt->AnchorMin());
    rt->SetSizeDelta(sprite_.Size());
}

}  // namespace engine
