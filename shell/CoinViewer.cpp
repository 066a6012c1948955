// The gem balance widget.
#include "shell/CoinViewer.h"

#include <fmt/format.h>

#include <string>

#include "board/Game_Events.h"
#include "progress/GemsHelper.h"
#include "progress/UserMgr.h"

// Shows the gem balance through a counter, an optional slider and a tinted icon. Awake finds the
// counter and applies the cap, Start sets the first balance, and change events keep it current
// while the widget is enabled.
void CoinViewer::Awake() {
    numberCounter = GetComponent<NumberCounter>();
    if (NumberCounter* counter = numberCounter.Get(); counter != nullptr && showMax)
        counter->NumberFormat += fmt::format("/{0}", GemsHelper::GetMaxGems());
    if (engine::Slider* s = slider.Get())
        s->SetMaxValue(static_cast<float>(GemsHelper::GetMaxGems()));
}

void CoinViewer::OnEnable() {
    // The handler captures this, so it is registered under this as owner for OnDisable to remove.
    Game_Events::On_Gems_Change.Add(
        [this](int gems) {
            ColourIcon(gems);
            if (NumberCounter* counter = numberCounter.Get())
                counter->SetValue(gems);
        },
        this);
}

void CoinViewer::Start() {
    const int gems = UserMgr::GetGems();
    ColourIcon(gems);
    if (NumberCounter* counter = numberCounter.Get())
        counter->InitValue(gems);
}

void CoinViewer::OnDisable() {
    Game_Events::On_Gems_Change.RemoveOwner(this);
}

void CoinViewer::ColourIcon(int gems) {
    // A balance of zero or less counts as empty.
    if (engine::Image* icon = iconBackground.Get())
        icon->SetColor(gems <= 0 ? backgroundColor : fillColor);
}
