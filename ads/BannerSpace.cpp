// The banner's room at its start.
#include "ads/BannerSpace.h"

#include "ads/AdsSetup.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "widgets/Safe_Area.h"

void BannerSpace::Start() {
    AdsSetup* ads = AdsSetup::Existing();
    if (ads != nullptr && !ads->IsBannerEnabled()) {
        GetObject()->SetActive(false);
        return;
    }
    const Safe_Area* area = safeArea.Get();
    auto* rect = GetComponent<engine::RectTransform>();
    if (area == nullptr || rect == nullptr)
        return;
    // The fitter reports the strip above the safe area (the top of the screen), which is what is taken here.
    const float unsafe = area->GetUnsafePixelsBottom();
    const float height = rect->Size().y;
    if (height > unsafe)
        rect->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, height - unsafe);
    else
        GetObject()->SetActive(false);
}
