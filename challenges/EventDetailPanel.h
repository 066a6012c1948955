// The detail view of one event's year from the event medals list: the event's name, the year, the medal
// won and that year's postcard. UI state only.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class WebImageHelper;

class EventDetailPanel : public engine::Component {
  public:
    // Set in the scene; each is optional.
    engine::Handle<engine::Text> titleText;
    engine::Handle<engine::Text> yearText;
    engine::Handle<engine::Image> postcardImage;
    engine::Handle<engine::Image> medalImage;
    // The postcard's picture component: the one on postcardImage, else the first among the children.
    engine::Handle<WebImageHelper> postcardWebImageHelper;

    // Switches the view on for the event's year and the stars won then.
    void Show(int eventId, int year, int stars);

  protected:
    void Awake() override;

  private:
    void FindPostcardHelper();
};
