// The profile's badge detail pop-up: title, description, a date or number, the badge's picture, and the
// year value and coin marks. While it shows, the profile's close button is inert; closing the pop-up, in
// any way, makes that button usable again. UI state only.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/BadgeDetailData.h"

class BadgeDetailPanel : public engine::Component {
  public:
    // Set in the scene.
    engine::Handle<engine::Text> titleText;
    engine::Handle<engine::Text> yearValueText;
    engine::Handle<engine::Text> descriptionText;
    engine::Handle<engine::Text> dataText;
    engine::Handle<engine::Image> badgeImage;
    engine::Handle<engine::Image> coinImage;
    engine::Handle<engine::Button> profileCloseButton;  // Given back its use when the pop-up closes.

    void Show(const BadgeDetailData* data);  // Ignored for no data.
    void Hide();

  protected:
    void OnDisable() override;

  private:
    void RestoreProfileClose();
};
