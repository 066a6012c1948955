// A day button's state.
#include "map/MapDCDayButton.h"

// Derives a day's whole look from three inputs and writes it to the widgets, skipping each handle
// that yields null; a passed day with 0 or 4 stars hides the star image yet stays clickable.
void MapDCDayButton::SetState(bool active, int stars, bool passed) {
    active_ = active;
    stars_ = stars;
    if (engine::Image* image = starImage.Get()) {
        const bool show = passed && stars >= 1 && stars <= 3;
        image->GetObject()->SetActive(show);
        if (show)
            image->SetSprite(starSprites[static_cast<std::size_t>(stars - 1)]);
    }
    interactable = active || passed;
    if (engine::Button* b = button.Get())
        b->SetInteractable(interactable);
    if (engine::Object* marker = activeMarker.Get())
        marker->SetActive(active);
    if (engine::Object* lock = lockMarker.Get())
        lock->SetActive(!active && !passed);
}
