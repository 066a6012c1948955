// The map kit's level button.
#include "map/LevelButton.h"

// Turns a level's progress into its button's look. SetState must store Interactable before it
// calls SetClickable, which combines that field with its argument. Scene references that are empty
// are skipped.
void LevelButton::SetState(bool active, int stars, bool passed) {
    if (engine::Image* image = starImage.Get()) {
        const bool showStars = passed && stars >= 1 && stars <= MAX_STARS;
        // Counts outside 1 to 3 never index starSprites; 3 stars use index 2.
        if (showStars)
            image->SetSprite(starSprites[static_cast<std::size_t>(stars - 1)]);
        image->GetObject()->SetActive(showStars);
    }
    Interactable = active || passed;
    SetClickable(true);
    if (engine::Animator* a = animator.Get())
        a->SetBool(ACTIVE_PARAMETER, active);
    if (active) {
        if (engine::Button* b = button.Get())
            b->Select();
    }
    if (engine::Object* lock = lockMarker.Get())
        lock->SetActive(!active && !passed);
}

void LevelButton::SetClickable(bool clickable) {
    if (engine::Button* b = button.Get())
        b->SetInteractable(clickable && Interactable);
}
