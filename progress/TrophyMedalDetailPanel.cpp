// The trophy and medal breakdown pop-up.
#include "progress/TrophyMedalDetailPanel.h"

#include <algorithm>

#include "engine/Object.h"

namespace {

// Fills three icons with one sprite and three counters with the amounts, and activates the pop-up
// last. Each counter restarts from 0, so a second opening does not go on from the earlier numbers;
// an amount of -3 ends at 0.
void CountUp(const engine::Handle<NumberCounter>& counter, int value) {
    if (NumberCounter* c = counter.Get()) {
        c->InitValue(0);
        c->SetValue(std::max(value, 0));
    }
}

}  // namespace

void TrophyMedalDetailPanel::Show(DetailType type, int gold, int silver, int bronze) {
    shownType = type;
    const engine::Sprite& sprite = type == DetailType::Trophy ? trophySprite : medalSprite;
    for (const auto* icon : {&iconGoldImage, &iconSilverImage, &iconBronzeImage}) {
        if (engine::Image* image = icon->Get()) {
            image->SetSprite(sprite);
            // An unset sprite switches the image off; a later Show with a set one switches it on
            // again.
            image->SetEnabled(!sprite.IsEmpty());
        }
    }
    CountUp(goldCountNC, gold);
    CountUp(silverCountNC, silver);
    CountUp(bronzeCountNC, bronze);
    GetObject()->SetActive(true);
}

void TrophyMedalDetailPanel::Hide() {
    GetObject()->SetActive(false);
}
