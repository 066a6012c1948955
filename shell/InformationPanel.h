// The information panel of the main menu: share the game with its promotional picture, write to support,
// the privacy policy and terms pages, and the privacy options. Holds UI state only.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Routine.h"

class InformationPanel : public engine::Component {
  public:
    static constexpr const char* SHARE_IMAGE_MISSING = "Failed to load image from StreamingAssets on Android";

    void Share_OnClick();
    void ContactUs_OnClick();
    void PrivacyPolicy_OnClick();
    void Terms_OnClick();
    void ConsentOptions_OnClick();

    engine::Handle<engine::Object> consentOptions;  // Shown only when privacy options are required.
    std::string fileName = "promo.png";             // Packaged with the app; shared from the data folder.

  protected:
    void Start() override;

  private:
    engine::Routine ShareImage(std::string text, std::string subject);
};
