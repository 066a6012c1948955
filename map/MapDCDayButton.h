// A day of the daily-challenge month map: its number, its stars once played, a lock while it is not open,
// and its press. UI state only.
#pragma once

#include <array>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

class MapDCDayButton : public engine::Component {
  public:
    // Stars shown only for a passed day with 1 to 3 of them; clickable when active or passed; the lock
    // exactly when neither.
    void SetState(bool active, int stars, bool passed);

    bool IsActive() const { return active_; }
    bool Interactable() const { return interactable; }
    int Stars() const { return stars_; }

    // Set in the scene.
    engine::Handle<engine::Text> numberText;
    engine::Handle<engine::Image> starImage;
    std::array<engine::Sprite, 3> starSprites;  // For 1, 2 and 3 stars.
    engine::Handle<engine::Object> lockMarker;
    engine::Handle<engine::Object> activeMarker;  // The ring round the day to play next.
    engine::Handle<engine::Button> button;
    bool interactable = true;

  private:
    bool active_ = false;
    int stars_ = 0;
};
